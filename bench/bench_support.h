// Set-up shared by the benchmarks that draw: SDL's dummy video driver seen as a 32-bit desktop,
// and a bare software surface as the output, without a window.
#pragma once
#include <SDL.h>
#include <cstdlib>

#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_backend.h"
#include "startup/settings.h"

// Starts SDL's dummy video driver and the default settings, windowed without vsync; the caller
// sets the output and scaling, then calls bench_open_video. False when SDL cannot start.
inline bool bench_start_video() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    set_default_settings();
    settings.fullscreen = false;
    settings.vsync = false;
    return true;
}

// Applies the settings and starts the video with a 32-bit desktop, as on today's hosts (the
// dummy driver reports 8 bits).
inline void bench_open_video() {
    derive_display_params();
    video_startup();
    engine_screen.desktopDepth = 32;
}

// A 16- or 32-bit surface as the output, with the output pixels prepared; nullptr when SDL
// cannot make it.
inline SDL_Surface* bench_open_surface_output(int bits) {
    SDL_Surface* s = bits == 16
                         ? SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0)
                         : SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (!s) return nullptr;
    engine_screen.screenSurface = s;
    engine_screen.bytesPerPixel = s->format->BytesPerPixel;
    engine_screen.indexedOutput = false;
    engine_screen.backend = &video_backend_for(OUTPUT_SURFACE);
    prepare_output_pixels();
    return s;
}

// Releases the output pixels and the surface (which may be nullptr).
inline void bench_close_surface_output(SDL_Surface* s) {
    video_reset();
    if (s) SDL_FreeSurface(s);
}
