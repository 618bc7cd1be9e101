// The software-surface output method: a window surface without pixels of its own looks at
// output_pixels from the display start, and each frame is blitted or stretched into the window
// (with SDL_SoftStretch's pixels, by the scaler of scale_nearest.h).
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/scale_nearest.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_backend.h"
#include "cquarrions_gfx/video_internal.h"

#include <cstring>

namespace {

// The column and row maps of the stretch from the picture to imageRect, kept while the mode is
// open.
NearestMaps stretch_maps;

#ifdef __EMSCRIPTEN__
// Emscripten's SDL_CreateRGBSurfaceFrom copies the pixels once into a surface of its own, and its
// blits draw from that copy: the picture surface is pointed back at output_pixels (a lock points
// it at the copy, unless it is locked already), and frames are always drawn by the scaler,
// which reads the pixels themselves.
constexpr bool surface_is_copy = true;
#else
constexpr bool surface_is_copy = false;
#endif

bool choose_format() {
    engine_screen.bytesPerPixel = engine_screen.screenSurface->format->BytesPerPixel;
    return true;
}

// The mapped value stored whole for 16 and 32 bits; for 1 or 3 bytes its low-order bytes.
void map_colour(const Rgb& c, uint8_t* entry) {
    if (!engine_screen.screenSurface) return;
    const uint32_t v = SDL_MapRGB(engine_screen.screenSurface->format, c.r, c.g, c.b);
    const int bpp = engine_screen.bytesPerPixel;
    if (bpp == 2) {
        const uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(entry, &w, 2);
    } else if (bpp == 4) {
        std::memcpy(entry, &v, 4);
    } else {
        for (int k = 0; k < bpp; ++k)
            entry[k] = static_cast<uint8_t>(v >> (8 * k));
    }
}

void fill_surface_border() {
    SDL_Surface* s = engine_screen.screenSurface;
    const Rgb& c = standard_colours[ega_screen.border_colour & 15];
    Uint32 value = SDL_MapRGB(s->format, c.r, c.g, c.b);
    SDL_Rect r = engine_screen.dims.displayRect;
    // SDL_FillRect locks the surface itself (emscripten's refuses a surface that is locked).
    SDL_FillRect(s, &r, value);
}

void present_surface() {
    SDL_Surface* screen = engine_screen.screenSurface;
    const DisplayDims& d = engine_screen.dims;
    // A flip exchanges two buffers: the border painted once lives in only one of them.
    if (screen->flags & SDL_DOUBLEBUF) fill_surface_border();
    // A window a pixel high or wide can leave the picture no pixel at all: then only the
    // border is shown.
    const bool empty = d.imageRect.w == 0 || d.imageRect.h == 0 || d.clientRect.w == 0 || d.clientRect.h == 0;
    if (engine_screen.secondarySurface && !empty) {
        SDL_Rect src = d.clientRect;
        SDL_Rect dst = d.imageRect;
        if (d.imageRect.w == d.clientRect.w && d.imageRect.h == d.clientRect.h && !surface_is_copy)
            SDL_BlitSurface(engine_screen.secondarySurface, &src, screen, &dst);
        else
            stretch_nearest(engine_screen.secondarySurface, src, screen, dst, stretch_maps);
    }
    SDL_Flip(screen);
}

void close_surface() {
    stretch_maps = NearestMaps{};
    if (engine_screen.secondarySurface) {
        SDL_FreeSurface(engine_screen.secondarySurface);
        engine_screen.secondarySurface = nullptr;
    }
}

void reset_surface() { stretch_maps = NearestMaps{}; }

// The picture surface kept when its size stays, pointed at the new display start: emscripten's
// surfaces are canvases, and a new one per frame would cost a canvas and a copy each time.
bool repoint_picture_surface() {
    SDL_Surface* s = engine_screen.secondarySurface;
    const DisplayDims& d = engine_screen.dims;
    if (!surface_is_copy || !s || !engine_screen.screenSurface || !engine_screen.output_pixels ||
        s->w != d.pitch || s->h != d.clientRect.h)
        return false;
    s->pixels = engine_screen.output_pixels + static_cast<size_t>(engine_screen.bytesPerPixel) *
                                                  (ega_screen.display_start + ega_screen.pel_pan);
    return true;
}

} // namespace

void rebuild_window_surface() {
    if (repoint_picture_surface()) return;
    close_surface();
    SDL_Surface* screen = engine_screen.screenSurface;
    if (!screen || !engine_screen.output_pixels) return;
    const SDL_PixelFormat* f = screen->format;
    const DisplayDims& d = engine_screen.dims;
    int bpp = engine_screen.bytesPerPixel;
    // A surface without pixels of its own: its clientRect is exactly the visible picture.
    uint8_t* visible = engine_screen.output_pixels +
                       static_cast<size_t>(bpp) * (ega_screen.display_start + ega_screen.pel_pan);
    engine_screen.secondarySurface =
        SDL_CreateRGBSurfaceFrom(visible, d.pitch, d.clientRect.h, f->BitsPerPixel, bpp * d.pitch, f->Rmask,
                                 f->Gmask, f->Bmask, f->Amask);
    if (surface_is_copy && engine_screen.secondarySurface) {
        // Held locked, so that the scaler's own lock leaves the pixel pointer alone.
        SDL_LockSurface(engine_screen.secondarySurface);
        engine_screen.secondarySurface->pixels = visible;
        engine_screen.secondarySurface->pitch =
            static_cast<decltype(engine_screen.secondarySurface->pitch)>(bpp * d.pitch);
    }
    // A palettized window needs the same palette on the picture, so that the blit copies the
    // pixel values unchanged.
    if (engine_screen.secondarySurface && f->palette && engine_screen.secondarySurface->format->palette)
        SDL_SetColors(engine_screen.secondarySurface, f->palette->colors, 0, f->palette->ncolors);
}

extern const VideoBackend surface_backend = {
    nullptr,                // startup
    plain_window_flags,     // mode_flags
    choose_format,          // choose_format
    map_colour,             // map_colour
    nullptr,                // open: nothing to create
    nullptr,                // place
    rebuild_window_surface, // prepare_frame
    fill_surface_border,    // fill_border
    present_surface,        // present
    nullptr,                // set_palette: output_pixels are already reconverted
    close_surface,          // close
    reset_surface,          // reset
    false,                  // falls_back: this is where every fall-back lands
    false,                  // retries_failed_mode
};
