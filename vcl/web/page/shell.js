// Runs as the page is read, before the program starts: what the page offers
// the program (its pictures by name, fitting a window to the screen) and what
// it says where the program cannot run. The window appears when the program
// shows it.
var vclPage = (function () {
  'use strict';
  // The page's pictures, each in base64 in a template. A picture the page
  // carries for some screens only (a drawing) comes packed (gzip): a browser
  // reads an SVG image as soon as it has its URL, on the page's own thread,
  // shown or not.
  var pictures = {};
  Array.prototype.forEach.call(document.querySelectorAll('template[data-vcl-resource]'), function (template) {
    var data = template.content ? template.content.textContent : '', type = template.getAttribute('data-vcl-type');
    var packed = template.hasAttribute('data-vcl-packed');
    pictures[template.getAttribute('data-vcl-resource')] = {
      className: template.getAttribute('data-vcl-class'), src: packed ? null : 'data:' + type + ';base64,' + data,
      packed: packed ? data : null, type: type };
    template.remove();
  });

  // The URL of a packed picture, unpacked once.
  function unpacked(picture) {
    if (!picture.unpacking) {
      var stream = new Blob([vclBytes(picture.packed)]).stream().pipeThrough(new DecompressionStream('gzip'));
      picture.unpacking = new Response(stream).blob().then(function (blob) {
        return URL.createObjectURL(new Blob([blob], { type: picture.type }));
      });
    }
    return picture.unpacking;
  }

  // A packed picture is unpacked once the window shows it (another screen,
  // zoom or a scaled window may show it later).
  var shownSoon = window.IntersectionObserver ? new IntersectionObserver(function (entries) {
    entries.forEach(function (entry) {
      if (!entry.isIntersecting) return;
      shownSoon.unobserve(entry.target);
      entry.target.vclUnpack();
    });
  }, { rootMargin: '100%' }) : null;
  function show(image, name) {
    var picture = pictures[name];
    if (!picture.packed) {
      image.src = picture.src;
      return;
    }
    image.vclUnpack = function () { unpacked(picture).then(function (url) { image.src = url; }); };
    if (shownSoon) shownSoon.observe(image);
    else image.vclUnpack();
  }

  // Where the browser lacks what the program needs (program.js), the page
  // says so instead of showing a window.
  var supported = vclProgram !== null;

  // The smallest font size the reader has set in the browser (1 where none):
  // text is never drawn smaller than that, whatever the page asks. Measured
  // from text as laid out: Firefox applies it there, not to the computed style.
  // Each layout of the page costs a slow computer milliseconds, so the probes
  // (both sizes) are put in as the page is read and laid out with the window's
  // first layout; they go once the window answers.
  function fontSizeProbes() {
    var probes = document.createElement('div');
    // Clipped to nothing: no page is made wider by them, on a phone either.
    probes.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;overflow:hidden;' +
                           'visibility:hidden;white-space:pre';
    probes.setAttribute('aria-hidden', 'true');
    [1, 100].forEach(function (size) {
      var probe = document.createElement('div');
      probe.style.cssText = 'position:absolute;font-size:' + size + 'px';
      probe.textContent = 'MMMMMMMMMM';
      probes.appendChild(probe);
    });
    return document.documentElement.appendChild(probes);
  }
  var probes = fontSizeProbes();
  function minimumFontSize() {
    var late = !probes.isConnected; // a window first shown after the first answered
    if (late) probes = fontSizeProbes();
    var widths = Array.prototype.map.call(probes.children, function (probe) {
      return probe.getBoundingClientRect().width;
    });
    if (late) probes.remove();
    var size = Math.round(400 * widths[0] / widths[1]) / 4;
    return size > 1 ? size : 1;
  }

  // A window whose smallest text the browser would draw larger than described
  // (a minimum font size) is drawn larger as a whole, every place, size and font
  // by the same factor, so that its layout holds: its text then meets the
  // minimum as described, and nothing runs over its neighbour.
  var ENLARGED = ['left', 'top', 'width', 'height', 'fontSize'];
  function enlarge(form, factor) {
    [form].concat(Array.prototype.slice.call(form.querySelectorAll('[style]'))).forEach(function (element) {
      ENLARGED.forEach(function (property) {
        var value = element.style[property];
        if (/^-?[0-9.]+px$/.test(value)) element.style[property] = parseFloat(value) * factor + 'px';
      });
    });
  }
  function enlargement(form) {
    var smallest = Infinity;
    [form].concat(Array.prototype.slice.call(form.querySelectorAll('[style]'))).forEach(function (element) {
      var size = parseFloat(element.style.fontSize);
      if (size > 0) smallest = Math.min(smallest, size);
    });
    return smallest === Infinity ? 1 : Math.max(1, minimumFontSize() / smallest);
  }

  // The window keeps its layout: on a screen smaller than it, it is scaled as
  // a whole to fit the viewport, never re-flowed. The viewport is the layout
  // viewport's own size (a phone's browser widens the page around a wide window,
  // so innerWidth is no measure of the screen). Browser zoom shrinks the
  // viewport in CSS pixels but not the screen: the window is made no smaller
  // than fits the screen, so that zoom enlarges it and the page scrolls. Phones
  // and tablets (no fine pointer) fit the viewport, which their browser bars
  // leave smaller than the screen.
  var fitted = null;
  function fit(form, width, height) {
    if (!fitted || fitted.form !== form) {
      var factor = enlargement(form);
      if (factor > 1) {
        enlarge(form, factor);
        width *= factor;
        height *= factor;
      }
    }
    fitted = { form: form, width: width, height: height };
    var root = document.documentElement, screen = window.screen;
    var viewportWidth = root.clientWidth, viewportHeight = root.clientHeight;
    var scale = Math.min(viewportWidth / width, viewportHeight / height);
    if (screen && !window.matchMedia('(hover: none) and (pointer: coarse)').matches)
      scale = Math.max(scale, Math.min(screen.availWidth / width, screen.availHeight / height));
    scale = Math.min(1, scale);
    form.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
    form.classList.toggle('vcl-scaled', scale < 1);
    // A window that fits leaves nothing to scroll; a larger one scrolls.
    root.classList.toggle('vcl-fitted', scale < 1 && width * scale <= viewportWidth + 0.5 &&
                                        height * scale <= viewportHeight + 0.5);
  }
  window.addEventListener('resize', function () {
    if (fitted) fit(fitted.form, fitted.width, fitted.height);
  });

  // The page draws no frame of its own before the window is shown (its expect
  // link): on a slow computer an empty page drawn first costs the window a
  // frame's work.
  function drawFrames() {
    var hold = document.getElementById('vcl-hold');
    if (hold) hold.remove();
  }

  // In a browser that cannot run the program: its message, and no window.
  function unsupported() {
    var message = document.getElementById('vcl-unsupported');
    if (message) message.hidden = false;
    drawFrames();
  }

  // Resolves in the first frame drawn with the page's fonts ready and every
  // picture the window shows decoded (a drawing gets its URL in a frame where
  // it is shown, so frames are watched until none is missing).
  function fontsSettled() {
    var settled = true;
    if (document.fonts) document.fonts.forEach(function (face) { settled = settled && /^(loaded|error)$/.test(face.status); });
    return settled;
  }
  function picturesMissing(form) {
    return Array.prototype.some.call(form.querySelectorAll('img'), function (img) {
      return img.getClientRects().length > 0 && !(img.getAttribute('src') && img.complete);
    });
  }
  function drawn(form) {
    return new Promise(function (done) {
      (function frame() {
        requestAnimationFrame(function () {
          if (fontsSettled() && !picturesMissing(form)) done();
          else frame();
        });
      })();
    });
  }

  if (!supported) unsupported();

  // Settled in a task after the window's first frame, when it answers: for
  // what can wait until then.
  var answer;
  var answered = new Promise(function (resolve) { answer = resolve; });
  answered.then(function () { probes.remove(); });

  return {
    supported: supported,
    unsupported: unsupported,
    fit: fit,
    picture: function (name) { return Object.prototype.hasOwnProperty.call(pictures, name) ? pictures[name] : null; },
    // Shows the page's picture of that name in an image.
    show: show,
    // The program has made its window and shown it: marks the first frame
    // with every picture in it, when the window answers.
    shown: function (form) {
      drawFrames();
      drawn(form).then(function () {
        performance.mark('vcl-ready');
        document.documentElement.setAttribute('data-vcl-ready', '');
        setTimeout(answer, 0);
      });
    },
    answered: answered
  };
})();
