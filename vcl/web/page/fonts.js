// The page's font, handed to the browser as it reads the page and loaded at
// once: the browser unpacks it off the page's own thread while the program
// compiles, and the program starts once it is ready (vcl.js), so its window's
// first frame draws its text in it (a face in the style sheet loads only once
// laid-out text asks for it, a frame or more later).
// Its family's name, for the program's styles and measures.
var vclFontFamily = @FAMILY@;
(function (faces) {
  'use strict';
  if (!window.FontFace || !document.fonts) return;
  faces.forEach(function (face) {
    var font = new FontFace(face.family, 'url(data:font/woff2;base64,' + face.data + ')',
                            { weight: String(face.weight), style: 'normal' });
    document.fonts.add(font);
    font.load().catch(function () {});
  });
})(@FACES@);
