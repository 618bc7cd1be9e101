// SDL 1.2 functions that emscripten's SDL does not have. The program calls the audio status and
// the relative mouse state in a page; the overlay and OpenGL output methods are never chosen
// there, so their functions only report failure.
mergeInto(LibraryManager.library, {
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
