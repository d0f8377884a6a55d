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

// The program lays out text in the page's own fonts: start it once they are ready.
Module['preRun'] = [function () {
  if (!document.fonts) return;
  addRunDependency('vcl-fonts');
  var loads = [];
  document.fonts.forEach(function (face) { loads.push(face.load()); });
  Promise.all(loads).catch(function () {}).then(function () { removeRunDependency('vcl-fonts'); });
}];

Module['vclListen'] = function (target, type, id) {
  target.addEventListener(type, function (event) { Module['vclDispatch'](id, event); });
};

Module['vclMeasureText'] = function (text, font) {
  var ruler = Module.vclRuler;
  if (!ruler) {
    ruler = Module.vclRuler = document.createElement('div');
    ruler.className = 'vcl-ruler';
    ruler.setAttribute('aria-hidden', 'true');
    document.body.appendChild(ruler);
  }
  ruler.style.font = font;
  ruler.textContent = text;
  var width = text ? ruler.getBoundingClientRect().width : 0;
  if (!text) ruler.textContent = '\u00a0'; // an empty text still has a line's height
  return { width: width, height: ruler.getBoundingClientRect().height };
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
