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

struct EngineScreen {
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
    uint8_t* allocation;      // base_colours, palette_colours, then the pixels
    uint8_t* base_colours;
    uint8_t* palette_colours;
    uint8_t* output_pixels;
    RendererOps ops;
};

extern EngineScreen engine_screen;

bool video_startup();
bool set_video_mode(int mode);
bool init_video();
void present_frame();
void fill_border();
void rebuild_window_surface();
void set_window_caption_and_icon();
void compute_geometry();
void compute_window_sizes();
void compute_display_rects(bool letterbox);
void free_output_resources();
void reset_screen_state(int mode);
