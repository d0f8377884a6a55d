// The page's font, handed to the browser as it reads the page and loaded at
// once: the browser unpacks it off the page's own thread while the program
// compiles, and the program starts once it is ready (vcl.js), so its window's
// first frame draws its text in it (a face in the style sheet loads only once
// laid-out text asks for it, a frame or more later). Each face is a WOFF2 file
// in base64, in a template of its own before this script.
// Its family's name, for the program's styles and measures.
var vclFontFamily = @FAMILY@;
(function (faces) {
  'use strict';
  Array.prototype.forEach.call(faces, function (face) {
    var data = face.content ? face.content.textContent : '';
    face.remove();
    if (!window.FontFace || !document.fonts) return;
    var font = new FontFace(vclFontFamily, 'url(data:font/woff2;base64,' + data + ')',
                            { weight: face.getAttribute('data-vcl-font-weight'), style: 'normal' });
    document.fonts.add(font);
    font.load().catch(function () {});
  });
})(document.querySelectorAll('template[data-vcl-font-weight]'));
