// The program's WebAssembly, in base64 (in the template before this script),
// compiled as the page is read: vclProgram is the compiled module, so that the
// program starts as the page's last script runs, before the browser draws the
// page without its window. Where the browser will not compile it here (some
// refuse on the page's own thread), it is compiled off it: vclProgram is then
// the promise of the module. It is null where the browser lacks what the
// program needs: the page then says so instead of showing a window (shell.js).

// The bytes of base64 text.
function vclBytes(base64) {
  'use strict';
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
  var text = atob(base64), bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

var vclProgram = (function (template) {
  'use strict';
  if (!(typeof WebAssembly === 'object' && typeof WebAssembly.Module === 'function' &&
        typeof DecompressionStream === 'function' && typeof Response === 'function' && typeof Blob === 'function' &&
        typeof Blob.prototype.stream === 'function' && template.content))
    return null;
  performance.mark('vcl-wasm-start');
  var bytes = vclBytes(template.content.textContent);
  template.remove();
  var module;
  try {
    module = new WebAssembly.Module(bytes);
  } catch (refused) {
    // Too large to compile on the page's own thread for this browser, or not
    // a program it can run: compiled off it, a failure the program's to
    // report (vcl.js) once it has started.
    module = WebAssembly.compile(bytes);
    module.catch(function () {});
    module.then(function () { performance.mark('vcl-wasm-compiled'); }, function () {});
    return module;
  }
  performance.mark('vcl-wasm-compiled');
  return module;
})(document.getElementById('vcl-wasm'));
