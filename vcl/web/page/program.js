// The program's WebAssembly, gzipped, in base64 (in the template before this
// script): the first thing the page runs,
// so that the browser unpacks and compiles it (off the page's own thread, as it
// is unpacked) while the rest of the page is read. vclProgram is the compiled
// module to come, or null where the browser lacks what the program needs: then
// the page says so instead of showing a window (shell.js).
// The bytes of gzipped base64 text, unpacked: a promise of their stream. The
// text is decoded by the browser itself: at once where it can, else as a data URL.
function vclUnpacked(base64) {
  'use strict';
  var packed = Uint8Array.fromBase64 ? Promise.resolve(new Blob([Uint8Array.fromBase64(base64)]))
                                     : fetch('data:application/gzip;base64,' + base64).then(function (r) { return r.blob(); });
  return packed.then(function (blob) { return blob.stream().pipeThrough(new DecompressionStream('gzip')); });
}

var vclProgram = (function (template) {
  'use strict';
  if (!(typeof WebAssembly === 'object' && typeof WebAssembly.compileStreaming === 'function' &&
        typeof DecompressionStream === 'function' && typeof Response === 'function' &&
        typeof Blob === 'function' && typeof Blob.prototype.stream === 'function' && template.content))
    return null;
  performance.mark('vcl-wasm-start');
  var base64 = template.content.textContent;
  template.remove();
  var compiled = vclUnpacked(base64).then(function (unpacked) {
    return WebAssembly.compileStreaming(new Response(unpacked, { headers: { 'Content-Type': 'application/wasm' } }));
  }).then(function (module) {
    performance.mark('vcl-wasm-compiled');
    return module;
  });
  // A failure is the program's to report (vcl.js), once it has started.
  compiled.catch(function () {});
  return compiled;
})(document.getElementById('vcl-wasm'));
