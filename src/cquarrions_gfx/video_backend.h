// One output method: how the converted picture (engine_screen.output_pixels) reaches the
// window. Each method is one table of operations in a file of its own (video_surface.cpp,
// video_overlay.cpp, video_opengl.cpp); video_backend_for picks the table for the `output`
// setting when a video mode opens, and nothing else in the program tells the methods apart.
// The video module calls the operations in this order: startup once; at every full opening
// mode_flags, then after SDL_SetVideoMode choose_format and map_colour (through the output
// conversion); at every opening, full or not, open, then place, fill_border, set_palette
// (through apply_palette) and prepare_frame; prepare_frame again whenever the display start
// moved, fill_border whenever the border colour changed, set_palette whenever the palette did;
// present per frame; close before the next opening; reset when the video module is put back as
// at program start, and when video_startup forgets what a previous SDL had. A null slot does
// nothing. Each method keeps its own state in its file; only the window surface, the staging
// surface and the picture geometry are shared, in engine_screen.
#pragma once
#include <SDL.h>
#include <cstdint>

#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"

struct VideoBackend {
    // Once in video_startup, when the setting names this method: what must precede the first
    // SDL_SetVideoMode.
    void (*startup)();
    // The SDL_SetVideoMode flags of the method (full screen is added by the caller).
    Uint32 (*mode_flags)(const ActiveVideoSettings& active);
    // Right after a full SDL_SetVideoMode (where OpenGL checks its context): decides
    // engine_screen.bytesPerPixel and indexedOutput. False rejects the display (the reason
    // logged) and the mode is reopened as a software surface.
    bool (*choose_format)();
    // Standard colour c in the method's pixel format: bytesPerPixel bytes at entry.
    void (*map_colour)(const Rgb& c, uint8_t* entry);
    // Open for a mode: creates the method's objects for the picture geometry, at every opening
    // of a mode, full or not. False (the reason logged) reopens the display as a software surface.
    bool (*open)();
    // displayRect and imageRect have been computed for the open window.
    void (*place)();
    // Prepare a frame: display_start or pel_pan moved (once per playfield frame).
    void (*prepare_frame)();
    // Paints the overscan border in border_colour.
    void (*fill_border)();
    // Shows the visible picture.
    void (*present)();
    // Set the palette: palette_regs changed; output_pixels have already been reconverted unless
    // the method applies the palette itself (indexedOutput).
    void (*set_palette)();
    // Frees what open created.
    void (*close)();
    // Puts the method's own state back as at program start, without an SDL call: what it held
    // of SDL has been freed by SDL_Quit or closed before.
    void (*reset)();
    // A failure of this method falls back to the software surface (false for the surface itself).
    bool falls_back;
    // A failed SDL_SetVideoMode is retried as a software surface instead of ending the output.
    bool retries_failed_mode;
};

// The one place that maps the `output` setting to its method; unknown values get the surface.
const VideoBackend& video_backend_for(int output);
// Every method's reset, for video_reset.
void video_backends_reset();

// The flags the software surface and the overlay open with: a double-buffered hardware surface
// with vsync, otherwise a plain software surface.
inline Uint32 plain_window_flags(const ActiveVideoSettings& active) {
    return active.vsync ? SDL_HWSURFACE | SDL_DOUBLEBUF : 0;
}
