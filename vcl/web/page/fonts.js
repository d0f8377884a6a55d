// The page's font, made from its bytes as the browser reads the page: a face
// made from bytes is ready at once in most browsers, so the program starts
// with it and its window's first frame draws its text in it (a face in the
// style sheet loads only once laid-out text asks for it, a frame or more
// later). Where a browser makes it later, the program waits for it (vcl.js).
// Each face is a WOFF2 file in base64, in a template of its own before this
// script.
// Its family's name, for the program's styles and measures.
var vclFontFamily = @FAMILY@;
(function (faces) {
  'use strict';
  Array.prototype.forEach.call(faces, function (face) {
    var data = face.content ? face.content.textContent : '';
    face.remove();
    if (!window.FontFace || !document.fonts) return;
    var font = new FontFace(vclFontFamily, vclBytes(data),
                            { weight: face.getAttribute('data-vcl-font-weight'), style: 'normal' });
    document.fonts.add(font);
    font.loaded.catch(function () {});
  });
})(document.querySelectorAll('template[data-vcl-font-weight]'));
