// The page's side of the web back end, run before the program: events that
// call back into it, text measuring, pictures, and what the page shows when the
// program ends. The page's shell (shell.js, vclPage) has run before it.

// The program's WebAssembly is being compiled since the page read it
// (vclProgram, program.js): instantiated here once compiled.
Module['instantiateWasm'] = function (imports, receive) {
  // Where the browser lacks what the program needs, the page has said so.
  if (!vclPage.supported) return {};
  vclProgram.then(function (module) {
    return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
  }).catch(function (error) {
    // The browser has what the program needs but does not run it (a program
    // it will not compile, too little memory): the reader learns that this
    // browser cannot play it, the console why.
    console.error('The program cannot start in this browser:', error);
    vclPage.unsupported();
  });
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

function vclSetAttributes(element, list) {
  var items = list.split('\x1f');
  for (var i = 0; i + 1 < items.length; i += 2) element.setAttribute(items[i], items[i + 1]);
}

Module['vclCreate'] = function (tag, parent, className, css, name, attributes, text) {
  var element = document.createElement(tag);
  if (className) element.className = className;
  if (css) element.style.cssText = css;
  if (name) element.setAttribute('data-vcl-name', name);
  if (attributes) vclSetAttributes(element, attributes);
  if (text) element.textContent = text;
  if (parent) parent.appendChild(element);
  return element;
};

Module['vclSetAttributes'] = vclSetAttributes;

Module['vclAddStyle'] = function (element, css) { element.style.cssText += css; };

Module['vclListen'] = function (target, types, id) {
  types.split(' ').forEach(function (type) {
    target.addEventListener(type, function (event) { Module['vclDispatch'](id, event); });
  });
};

// Text widths from a canvas, which lays out nothing.
Module['vclTextWidth'] = function (text, font) {
  var context = Module.vclContext || (Module.vclContext = document.createElement('canvas').getContext('2d'));
  context.font = font;
  return Math.max.apply(null, text.split('\n').map(function (line) { return context.measureText(line).width; }));
};

// The height of a line in a font, laid out as labels are; once per font.
Module['vclLineHeight'] = function (font) {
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
  return heights[font];
};

// Shows the page's picture of that name in an image, if the page carries one
// of the given class.
Module['vclPictureByName'] = function (image, className, name) {
  var picture = vclPage.picture(name);
  if (!picture || picture.className !== className) return false;
  image.setAttribute('data-vcl-resource', name);
  image.setAttribute('data-vcl-class', className);
  vclPage.show(image, name);
  return true;
};

Module['vclFit'] = function (form, width, height) { vclPage.fit(form, width, height); };

// The program's window is shown: marks the first frame with every picture in
// it, for tests and benchmarks.
Module['vclShown'] = function (form) { vclPage.shown(form); };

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

// Starting again is starting afresh, as a program does: nothing is kept. A key
// held down since before the button appeared (Enter on "Esci") repeats: a
// repeat presses nothing.
document.getElementById('vcl-again').addEventListener('click', function () { location.reload(); });
document.getElementById('vcl-again').addEventListener('keydown', function (event) {
  if (event.repeat) event.preventDefault();
});
