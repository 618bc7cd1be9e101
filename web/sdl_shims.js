// SDL 1.2 functions that emscripten's SDL does not have, or has wrong. The program calls the
// audio status and the relative mouse state in a page; the overlay and OpenGL output methods are
// never chosen there, so their functions only report failure.
mergeInto(LibraryManager.library, {
  // Emscripten's own clears only the first bytes of the record it allocates, so that its vfmt
  // pointer is whatever the memory held (and each call allocates anew): one record, all of it
  // cleared, with the canvas's size as the desktop's and no pixel format.
  $lumoVideoInfo: 0,
  SDL_GetVideoInfo__deps: ['$zeroMemory', '$lumoVideoInfo'],
  SDL_GetVideoInfo: function() {
    var size = {{{ C_STRUCTS.SDL_VideoInfo.__size__ }}};
    if (!lumoVideoInfo) lumoVideoInfo = _malloc(size);
    zeroMemory(lumoVideoInfo, size);
    {{{ makeSetValue('lumoVideoInfo', C_STRUCTS.SDL_VideoInfo.current_w, 'Module["canvas"].width', 'i32') }}};
    {{{ makeSetValue('lumoVideoInfo', C_STRUCTS.SDL_VideoInfo.current_h, 'Module["canvas"].height', 'i32') }}};
    return lumoVideoInfo;
  },

  // SDL_AUDIO_STOPPED 0, SDL_AUDIO_PLAYING 1, SDL_AUDIO_PAUSED 2, from the state SDL_PauseAudio keeps.
  SDL_GetAudioStatus__deps: ['$SDL'],
  SDL_GetAudioStatus: function() {
    if (!SDL.audio) return 0;
    return SDL.audio.paused ? 2 : 1;
  },

  // The page grabs no pointer: no relative motion is kept, only the buttons are reported.
  SDL_GetRelativeMouseState__deps: ['$SDL'],
  SDL_GetRelativeMouseState: function(x, y) {
    if (x) HEAP32[x >> 2] = 0;
    if (y) HEAP32[y >> 2] = 0;
    return SDL.buttonState;
  },

  SDL_CreateYUVOverlay: function(width, height, format, display) { return 0; },
  SDL_LockYUVOverlay: function(overlay) { return -1; },
  SDL_UnlockYUVOverlay: function(overlay) {},
  SDL_DisplayYUVOverlay: function(overlay, rect) { return -1; },
  SDL_FreeYUVOverlay: function(overlay) {},
  SDL_GL_LoadLibrary: function(path) { return -1; },
});
