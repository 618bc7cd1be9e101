// Video modes, geometry and presentation of the emulated picture through SDL.
#pragma once
#include <SDL.h>
#include <cstdint>

#include "cquarrions_gfx/output.h"

struct IntSize {
    int w;
    int h;
};

struct DisplayDims {
    SDL_Rect clientRect;
    int pitch;
    IntSize fullSize;
    int scale;
    SDL_Rect scaledClientRect;
    IntSize scaledFullSize;
    int64_t aspectWidth;
    int64_t aspectHeight;
    SDL_Rect displayRect;
    SDL_Rect imageRect;
};

// The active copy of the video settings, filled at every full (re)initialisation.
struct ActiveVideoSettings {
    int fullres_w, fullres_h;
    int windowres_w, windowres_h;
    int output;
    bool fullscreen;
    int scaletype;
    int scalefactor;
    bool vsync;
    bool bilinear;
    bool offscreen;
};

struct VideoBackend; // video_backend.h

// The one record of the host output; the output conversion's fields are its OutputState part.
struct EngineScreen : OutputState {
    // The output method chosen when the video mode opened (null before the first opening).
    const VideoBackend* backend = nullptr;
    SDL_Surface* screenSurface = nullptr;
    // The picture as a surface for the window surface's blit, or OpenGL's staging surface.
    SDL_Surface* secondarySurface = nullptr;
    // The desktop's bits per pixel and size, read once at start-up: every SDL_SetVideoMode asks
    // for this depth. (SDL's own video information is not kept: its pixel format is freed by
    // SDL_SetVideoMode.)
    int desktopDepth = 0;
    IntSize desktopSize = {};
    IntSize windowSize = {};
    IntSize fullscreenSize = {};
    DisplayDims dims = {};
    ActiveVideoSettings active = {};
};

extern EngineScreen engine_screen;

// Puts the video module back as at program start: engine_screen (the output conversion
// included), every output method's own state, the text blink phases, the first-opening flag and
// the window icon. Makes no call
// that needs SDL's video, so close what is open first (free_output_resources, SDL_Quit).
void video_reset();

// Once after SDL_Init: the desktop's depth and size, what the chosen output method needs before
// the first mode opens (the OpenGL attributes), the page state.
bool video_startup();
// Switches the emulated video mode (-1, 3 or 0xD) and the host display with it. False: no
// display could be opened and SDL has been shut down.
bool set_video_mode(int mode);
// Re-applies every video setting (also the full-screen toggle).
bool init_video();
#ifdef __EMSCRIPTEN__
// The full-screen toggle in a page: asks the browser to show the canvas full screen or to leave
// full screen (video_web.cpp); the picture keeps its size and the page scales it.
void toggle_page_fullscreen();
#endif
void present_frame();
void fill_border();
// The display start or pel_pan moved: the output method follows it (the software surface
// rebuilds its window surface over the new start).
void prepare_frame();
// Sets an output setting (or its active copy) to the software surface, the method every
// display supports and the one every fall-back lands on.
void use_software_output(int& output);
void set_window_caption_and_icon();

// The steps of a (re)initialisation. The geometry steps read only engine_screen.desktopSize,
// engine_screen.active, the video mode, the settings and the derived display parameters, so they
// work without an open display.
void fill_active_video_settings();
void compute_geometry();
void compute_window_sizes();
// Letterboxing applies in full screen unless the picture fills the screen (fill) or the mode
// itself was cut to the picture's shape (forcecutfullscreen).
bool display_letterbox();
// displayRect and imageRect for a window surface of width x height.
void compute_display_rects_in(int width, int height, bool letterbox);
// The same for the size of the open screenSurface.
void compute_display_rects(bool letterbox);
bool open_video_mode();
bool reopen_video_mode();
bool create_output_resources();
void free_output_resources();
void reset_screen_state(int mode);
