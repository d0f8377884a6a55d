// The page's font, handed to the browser as bytes while the page is read: a
// face made from bytes is ready at once, so the very first frame draws its
// text in it (a face in the style sheet loads only once laid-out text asks for
// it, a frame or more later).
// Its family's name, for the program's styles and measures.
var vclFontFamily = @FAMILY@;
(function (faces) {
  'use strict';
  if (!window.FontFace || !document.fonts) return;
  faces.forEach(function (face) {
    var text = atob(face.data), bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    document.fonts.add(new FontFace(face.family, bytes, { weight: String(face.weight), style: 'normal' }));
  });
})(@FACES@);
