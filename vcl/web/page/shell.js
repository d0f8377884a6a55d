// Runs as the page is read, before the program starts. The page may carry the
// window as the program first draws it (drawn when the page was built, inert):
// then that is fitted and painted at once, so that a child sees the exercise
// while the program is still loading, and the program starts after that first
// frame and takes the window's place. The page's pictures are read here too,
// so that the program finds them by name.
var vclPage = (function () {
  'use strict';
  var prerendered = document.getElementById('vcl-prerendered');

  var pictures = {};
  Array.prototype.forEach.call(document.querySelectorAll('img[data-vcl-resource]'), function (img) {
    pictures[img.getAttribute('data-vcl-resource')] = { className: img.getAttribute('data-vcl-class'), src: img.src };
  });

  // The window keeps its layout: on a viewport smaller than it, it is scaled
  // as a whole to fit, never re-flowed.
  var fitted = null;
  function fit(form, width, height) {
    fitted = { form: form, width: width, height: height };
    var scale = Math.min(1, window.innerWidth / width, window.innerHeight / height);
    form.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
    form.classList.toggle('vcl-scaled', scale < 1);
    document.documentElement.classList.toggle('vcl-fitted', scale < 1);
  }
  window.addEventListener('resize', function () {
    if (fitted) fit(fitted.form, fitted.width, fitted.height);
  });

  // Resolves in the first frame drawn with the form's pictures loaded (they
  // are decoded as that frame is drawn) and the page's fonts ready.
  function fontsSettled() {
    var settled = true;
    if (document.fonts) document.fonts.forEach(function (face) { settled = settled && /^(loaded|error)$/.test(face.status); });
    return settled;
  }
  function drawn(form) {
    return Promise.all(Array.prototype.map.call(form.querySelectorAll('img'), function (img) {
      return img.complete ? null : new Promise(function (loaded) {
        img.addEventListener('load', loaded);
        img.addEventListener('error', loaded);
      });
    })).then(function frame() {
      return new Promise(function (next) { requestAnimationFrame(next); }).then(function () {
        return fontsSettled() ? null : document.fonts.ready.then(frame);
      });
    });
  }

  function markPainted() {
    if (performance.getEntriesByName('vcl-painted').length) return;
    performance.mark('vcl-painted');
    document.documentElement.setAttribute('data-vcl-painted', '');
  }

  var firstPaint = Promise.resolve();
  if (prerendered) {
    var width = parseFloat(prerendered.style.width), height = parseFloat(prerendered.style.height);
    // Asking the viewport's size lays the page out while it is still being
    // read; a media query answers whether the window fits without that.
    if (window.matchMedia('(min-width: ' + width + 'px) and (min-height: ' + height + 'px)').matches)
      fitted = { form: prerendered, width: width, height: height };
    else
      fit(prerendered, width, height);
    // The program starts once the frame is out, not within it.
    firstPaint = drawn(prerendered).then(function () {
      markPainted();
      return new Promise(function (next) { setTimeout(next, 0); });
    });
  }

  return {
    firstPaint: firstPaint,
    fit: fit,
    picture: function (name) { return Object.prototype.hasOwnProperty.call(pictures, name) ? pictures[name] : null; },
    // The program has made its window and shown it: it takes the place of the
    // window drawn beforehand, in the same frame.
    shown: function (form) {
      if (prerendered) {
        prerendered.remove();
        prerendered = null;
      }
      drawn(form).then(function () {
        markPainted();
        performance.mark('vcl-ready');
        document.documentElement.setAttribute('data-vcl-ready', '');
      });
    }
  };
})();
