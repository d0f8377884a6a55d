// What the page gives the program before it runs: its compiled WebAssembly,
// its fonts ready, and the button that starts it again once it has ended.
// The page's shell (shell.js, vclPage) has run before it; what the program
// calls in the page while it runs is dom.js.

// The program's WebAssembly was compiled as the page was read (vclProgram,
// program.js): instantiated here, at once where it is compiled already.
Module['instantiateWasm'] = function (imports, receive) {
  // Where the browser lacks what the program needs, the page has said so.
  if (!vclPage.supported) return {};
  // The browser has what the program needs but does not run it (a program
  // it will not compile, too little memory): the reader learns that this
  // browser cannot play it, the console why.
  function failed(error) {
    console.error('The program cannot start in this browser:', error);
    vclPage.unsupported();
  }
  if (vclProgram instanceof WebAssembly.Module) {
    var instance;
    try {
      instance = new WebAssembly.Instance(vclProgram, imports);
    } catch (error) {
      failed(error);
      return {};
    }
    receive(instance, vclProgram);
    return {};
  }
  vclProgram.then(function (module) {
    return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
  }).catch(failed);
  return {};
};

// The program lays out text in the page's own fonts: it starts once they are
// ready, at once where the browser made them from their bytes as it read them.
var vclFaces = document.fonts ? Array.from(document.fonts) : [];
Module['preRun'] = [function () {
  if (vclFaces.every(function (face) { return face.status === 'loaded' || face.status === 'error'; })) return;
  addRunDependency('vcl-fonts');
  Promise.all(vclFaces.map(function (face) { return face.load().catch(function () {}); })).then(function () {
    removeRunDependency('vcl-fonts');
  });
}];

// The program's window lives on in the page after main() returns: a normal
// return ends nothing, so it need not throw its way out of the runtime. A
// failure (a non-zero return, an abort) still stops it there.
Module['quit'] = function (status, toThrow) {
  if (status !== 0) throw toThrow;
};

// Starting again is starting afresh, as a program does: nothing is kept. A key
// held down since before the button appeared (Enter on "Esci") repeats: a
// repeat presses nothing.
document.getElementById('vcl-again').addEventListener('click', function () { location.reload(); });
document.getElementById('vcl-again').addEventListener('keydown', function (event) {
  if (event.repeat) event.preventDefault();
});
