// Library functions of our own in place of emscripten's, linked with --js-library.
mergeInto(LibraryManager.library, {
  // The library's own version brings its whole Browser object (main loops, canvas, full screen)
  // for the one requestAnimationFrame it calls with a negative delay.
  emscripten_async_call__deps: ['$safeSetTimeout', '$callUserCallback'],
  emscripten_async_call: function(func, arg, millis) {
    var call = () => {{{ makeDynCall('vi', 'func') }}}(arg);
    if (millis >= 0) safeSetTimeout(call, millis);
    else requestAnimationFrame(() => callUserCallback(call));
  },
});
