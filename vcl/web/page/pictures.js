// The picture panes' exact mapping. Where one CSS pixel is one screen pixel, a
// stretched pane shows in its canvas, for each pane pixel (x, y), the picture
// pixel (x * picture width / pane width, y * picture height / pane height) in
// whole numbers, as the window's description says and as the desktop draws
// it; a browser stretching an image would sample pixel centres instead. The
// style sheet shows the canvas once it is painted ("vcl-mapped") and only at
// one device pixel per CSS pixel.
var vclPictures = (function () {
  'use strict';

  function paint(canvas, image) {
    var width = canvas.width, height = canvas.height, sw = image.naturalWidth, sh = image.naturalHeight;
    if (!width || !height || !sw || !sh) return;
    var source = document.createElement('canvas');
    source.width = sw;
    source.height = sh;
    var from;
    try {
      var reader = source.getContext('2d', { willReadFrequently: true });
      reader.drawImage(image, 0, 0);
      from = reader.getImageData(0, 0, sw, sh).data;
    } catch (e) {
      return; // the picture cannot be read back here: the stretched picture stays
    }
    var context = canvas.getContext('2d');
    var shown = context.createImageData(width, height);
    // Whole pixels at a time (the pictures are opaque): four times fewer steps.
    var from32 = new Uint32Array(from.buffer, from.byteOffset, sw * sh);
    var to32 = new Uint32Array(shown.data.buffer, shown.data.byteOffset, width * height);
    var columns = new Int32Array(width);
    for (var x = 0; x < width; ++x) columns[x] = Math.floor(x * sw / width);
    for (var y = 0, at = 0; y < height; ++y) {
      var row = Math.floor(y * sh / height) * sw;
      for (x = 0; x < width; ++x) to32[at++] = from32[row + columns[x]];
    }
    context.putImageData(shown, 0, 0);
    canvas.classList.add('vcl-mapped');
  }

  // Paints the canvas from the image now, or once the image is decoded.
  function mapExactly(canvas, image) {
    canvas.classList.remove('vcl-mapped');
    if (image.complete && image.naturalWidth) paint(canvas, image);
    else image.addEventListener('load', function () { paint(canvas, image); }, { once: true });
  }

  return { mapExactly: mapExactly };
})();
