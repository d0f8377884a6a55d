// The page's side of the web back end, run before the program: events that
// call back into it, text measuring, fitting the window into a small viewport,
// the first full paint, and what the page shows when the program ends.

// The page carries the program's WebAssembly gzipped, in base64.
Module['instantiateWasm'] = function (imports, receive) {
  fetch('data:application/gzip;base64,' + Module['vclWasm'])
    .then(function (packed) { return new Response(packed.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer(); })
    .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
    .then(function (made) { delete Module['vclWasm']; receive(made.instance, made.module); })
    .catch(function (error) { Module['vclFailed']('The program cannot start in this browser: ' + error); });
  return {};
};

// The program lays out text in the page's own fonts: they load while the
// WebAssembly compiles, and the program starts once both are ready.
Module.vclFontsReady = Promise.all(document.fonts ? Array.from(document.fonts, function (face) {
  return face.load().catch(function () {});
}) : []);
Module['preRun'] = [function () {
  addRunDependency('vcl-fonts');
  Module.vclFontsReady.then(function () { removeRunDependency('vcl-fonts'); });
}];

Module['vclCreate'] = function (tag, parent, className, css, name) {
  var element = document.createElement(tag);
  if (className) element.className = className;
  if (css) element.style.cssText = css;
  if (name) element.setAttribute('data-vcl-name', name);
  if (parent) parent.appendChild(element);
  return element;
};

Module['vclSetAttributes'] = function (element, list) {
  for (var i = 0; i + 1 < list.length; i += 2) element.setAttribute(list[i], list[i + 1]);
};

Module['vclListen'] = function (target, types, id) {
  types.split(' ').forEach(function (type) {
    target.addEventListener(type, function (event) { Module['vclDispatch'](id, event); });
  });
};

// Text widths from a canvas, which lays out nothing; the height of a line once
// per font, from an element laid out as labels are.
Module['vclMeasureText'] = function (text, font) {
  var context = Module.vclContext;
  if (!context) context = Module.vclContext = document.createElement('canvas').getContext('2d');
  context.font = font;
  var lines = text.split('\n'), width = 0;
  for (var i = 0; i < lines.length; i++) width = Math.max(width, lines[i] ? context.measureText(lines[i]).width : 0);
  var heights = Module.vclLineHeights || (Module.vclLineHeights = {});
  if (!(font in heights)) {
    var ruler = document.createElement('div');
    ruler.className = 'vcl-ruler';
    ruler.style.font = font;
    ruler.textContent = 'X\nX';
    document.body.appendChild(ruler);
    heights[font] = ruler.getBoundingClientRect().height / 2;
    ruler.remove();
  }
  return { width: width, height: lines.length * heights[font] };
};

// The window keeps its layout: on a viewport smaller than it, it is scaled as
// a whole to fit, never re-flowed.
Module['vclFit'] = function (form, width, height) {
  function fit() {
    var scale = Math.min(1, window.innerWidth / width, window.innerHeight / height);
    form.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
    form.classList.toggle('vcl-scaled', scale < 1);
    document.documentElement.classList.toggle('vcl-fitted', scale < 1);
  }
  window.addEventListener('resize', fit);
  fit();
};

// Marks the first paint with every picture drawn: for tests and benchmarks.
Module['vclShown'] = function (form) {
  var pictures = Array.prototype.slice.call(form.querySelectorAll('img'));
  Promise.all(pictures.map(function (img) { return img.decode().catch(function () {}); })).then(function () {
    requestAnimationFrame(function () {
      performance.mark('vcl-painted');
      document.documentElement.setAttribute('data-vcl-painted', '');
    });
  });
};

Module['vclEnded'] = function (title) {
  var ended = document.getElementById('vcl-ended');
  document.getElementById('vcl-ended-title').textContent = title || document.title;
  ended.hidden = false;
  document.getElementById('vcl-again').focus();
};

Module['vclFailed'] = function (message) {
  var failed = document.getElementById('vcl-failed');
  failed.textContent = message;
  failed.hidden = false;
};

// Starting again is starting afresh, as a program does: nothing is kept.
document.getElementById('vcl-again').addEventListener('click', function () { location.reload(); });
