// The picture panes' exact mapping. Where one CSS pixel is one screen pixel, a
// stretched pane shows in its canvas, for each pane pixel (x, y), the picture
// pixel (x * picture width / pane width, y * picture height / pane height) in
// whole numbers, as the window's description says and as the desktop draws
// it; a browser stretching an image would sample pixel centres instead. The
// style sheet shows the canvas once it is painted ("vcl-mapped") and only at
// one device pixel per CSS pixel.
var vclPictures = (function () {
  'use strict';

  // The runs of a mapping of `to` indexes onto `from` (index i takes
  // floor(i * from / to)) that take consecutive indexes:
  // [first index, first index taken, length] each.
  function runs(from, to) {
    var list = [], start = 0;
    for (var i = 1; i <= to; ++i) {
      if (i === to || Math.floor(i * from / to) !== Math.floor((i - 1) * from / to) + 1) {
        list.push([start, Math.floor(start * from / to), i - start]);
        start = i;
      }
    }
    return list;
  }

  // Copies whole blocks of pixels, unscaled, so that the browser resamples
  // nothing: first the columns the mapping takes, then the rows. A few hundred
  // copies instead of a step for every pixel.
  function paint(canvas, image) {
    var width = canvas.width, height = canvas.height, sw = image.naturalWidth, sh = image.naturalHeight;
    if (!width || !height || !sw || !sh) return;
    var columns = document.createElement('canvas');
    columns.width = width;
    columns.height = sh;
    var taking = columns.getContext('2d');
    taking.imageSmoothingEnabled = false;
    runs(sw, width).forEach(function (run) { taking.drawImage(image, run[1], 0, run[2], sh, run[0], 0, run[2], sh); });
    var context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    runs(sh, height).forEach(function (run) {
      context.drawImage(columns, 0, run[1], width, run[2], 0, run[0], width, run[2]);
    });
    canvas.classList.add('vcl-mapped');
  }

  // Paints the canvas from the image once the window answers (its first frame
  // is drawn: a child can type at once, the picture standing, stretched by the
  // browser, for the frame or two until its canvas is painted) and the image
  // is decoded.
  function mapExactly(canvas, image) {
    canvas.classList.remove('vcl-mapped');
    vclPage.answered.then(function () {
      if (image.complete && image.naturalWidth) paint(canvas, image);
      else image.addEventListener('load', function () { paint(canvas, image); }, { once: true });
    });
  }

  return { mapExactly: mapExactly };
})();
