// Video modes, geometry and presentation of the emulated picture through SDL.
#pragma once
#include <SDL.h>
#include <cstdint>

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

// Eight renderer operations, chosen by pixel size when a video mode opens.
struct RendererOps {
    void (*update_region)(uint32_t offset, int width, int height);
    void (*update_text_cells)(int column, int row, int width, int height);
    void (*draw_blinking_cell)(int column, int row, int phase);
    void (*draw_text_cursor)();
    void (*copy_scaled)(uint8_t* destination, int start, int skip);
    void (*fill_overlay_border)(uint8_t* pixels);
    void (*draw_mono_bitmap)(int x, int y, int width, int height, const uint8_t* bits, int colour, int scale);
    void (*draw_box)(int x, int y, int width, int height, int frame, int fill, int scale);
};

struct VideoBackend; // video_backend.h

struct EngineScreen {
    // The output method chosen when the video mode opened (null before the first opening).
    const VideoBackend* backend;
    SDL_Surface* screenSurface;
    SDL_Surface* secondarySurface;
    SDL_Overlay* overlay;
    const SDL_VideoInfo* videoInfo;
    IntSize desktopSize;
    IntSize windowSize;
    IntSize fullscreenSize;
    DisplayDims dims;
    ActiveVideoSettings active;
    // Output conversion (owned by the output module)
    int bytesPerPixel;
    bool indexedOutput;
    uint8_t* allocation; // base_colours, palette_colours, then the pixels
    uint8_t* base_colours;
    uint8_t* palette_colours;
    uint8_t* output_pixels;
    RendererOps ops;
};

extern EngineScreen engine_screen;

// Text-mode blink and cursor phases last drawn by present_frame (both start as 1).
struct TextBlinkPhases {
    int blink;
    int cursor;
};
extern TextBlinkPhases text_blink_phases;

// The 32x32 window icon, built by the first set_window_caption_and_icon and kept for the run.
extern SDL_Surface* window_icon;

// Once after SDL_Init: desktop size, kept video information, OpenGL attributes.
bool video_startup();
// Switches the emulated video mode (-1, 3 or 0xD) and the host display with it. False: no
// display could be opened and SDL has been shut down.
bool set_video_mode(int mode);
// Re-applies every video setting (also the full-screen toggle).
bool init_video();
void present_frame();
void fill_border();
// The display start or pel_pan moved: the output method follows it (the software surface
// rebuilds its window surface over the new start; see rebuild_window_surface).
void prepare_frame();
void rebuild_window_surface();
// Sets an output setting (or its active copy) to the software surface, the method every
// display supports and the one every fall-back lands on.
void use_software_output(int& output);
void set_window_caption_and_icon();

// The steps of a (re)initialisation. The geometry steps read only engine_screen.desktopSize,
// engine_screen.active, vidMode, the settings and the derived display parameters, so they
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
