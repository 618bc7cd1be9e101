// The YUV-overlay output method: the picture is scaled by the integer factor in software into
// a UYVY overlay of the scaled picture with its border, and the hardware scales that to the
// window.
#include <cstdlib>
#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_backend.h"
#include "cquarrions_gfx/video_internal.h"
#include "startup/host.h"

namespace {

// When SDL pads the overlay's rows, the picture is composed here with rows of exactly
// 4 x scaledFullSize.w bytes and copied into the overlay row by row.
uint8_t* overlay_staging = nullptr;

int overlay_row_bytes() { return 4 * engine_screen.dims.scaledFullSize.w; }

// Copies rows first..first+count-1 of the staging picture into the overlay's plane 0,
// never past the overlay's rows or pitch.
void copy_staging_rows(int first, int count) {
    SDL_Overlay* o = engine_screen.overlay;
    int row_bytes = overlay_row_bytes();
    int bytes = o->pitches[0] < row_bytes ? o->pitches[0] : row_bytes;
    int last = first + count;
    if (last > o->h) last = o->h;
    for (int y = first < 0 ? 0 : first; y < last; y++)
        std::memcpy(o->pixels[0] + static_cast<size_t>(y) * o->pitches[0],
                    overlay_staging + static_cast<size_t>(y) * row_bytes, static_cast<size_t>(bytes));
}

bool choose_format() {
    engine_screen.bytesPerPixel = 4; // one UYVY group per picture pixel
    return true;
}

// One UYVY group: two overlay pixels of the same colour.
void map_colour(const Rgb& c, uint8_t* entry) {
    const int r = c.r, g = c.g, b = c.b;
    const int y = (299 * r + 587 * g + 114 * b) / 1000;
    entry[0] = static_cast<uint8_t>((b - y) * 564 / 1000 + 128);
    entry[1] = static_cast<uint8_t>(y);
    entry[2] = static_cast<uint8_t>((r - y) * 713 / 1000 + 128);
    entry[3] = static_cast<uint8_t>(y);
}

bool open_overlay() {
    const DisplayDims& d = engine_screen.dims;
    // Each UYVY group holds two overlay pixels of one colour: one group per picture pixel.
    engine_screen.overlay = SDL_CreateYUVOverlay(2 * d.scaledFullSize.w, d.scaledFullSize.h, SDL_UYVY_OVERLAY,
                                                 engine_screen.screenSurface);
    if (!engine_screen.overlay) {
        host_log(LOG_ERROR, "Couldn't create screen overlay: %s\nReverting to software surface.\n",
                 SDL_GetError());
        return false;
    }
    if (!overlay_layout_ready()) {
        SDL_FreeYUVOverlay(engine_screen.overlay);
        engine_screen.overlay = nullptr;
        SDL_SetError("Out of memory");
        host_log(LOG_ERROR, "Couldn't create screen overlay: %s\nReverting to software surface.\n",
                 SDL_GetError());
        return false;
    }
    return true;
}

void fill_overlay_picture_border() {
    SDL_Overlay* o = engine_screen.overlay;
    if (!o || SDL_LockYUVOverlay(o) != 0) return;
    if (overlay_staging) {
        fill_overlay_border(overlay_staging);
        copy_staging_rows(0, engine_screen.dims.scaledFullSize.h);
    } else {
        fill_overlay_border(o->pixels[0]);
    }
    SDL_UnlockYUVOverlay(o);
}

void present_overlay() {
    SDL_Overlay* o = engine_screen.overlay;
    const DisplayDims& d = engine_screen.dims;
    if (!o || SDL_LockYUVOverlay(o) != 0) return;
    int start = d.scaledClientRect.x + d.scaledClientRect.y * d.scaledFullSize.w;
    int skip = d.fullSize.w - d.clientRect.w; // border groups of each row, left as they are
    if (overlay_staging) {
        copy_scaled(overlay_staging, start, skip);
        copy_staging_rows(d.scaledClientRect.y, d.scaledClientRect.h);
    } else {
        copy_scaled(o->pixels[0], start, skip);
    }
    SDL_UnlockYUVOverlay(o);
    SDL_Rect r = d.displayRect;
    SDL_DisplayYUVOverlay(o, &r);
}

void close_overlay() {
    if (engine_screen.overlay) {
        // sdl12-compat shows a displayed overlay only at the next flip, and freeing it while it
        // still waits for that flip never returns: the last frame is flipped out first.
        if (host_sdl_is_compat() && engine_screen.screenSurface) SDL_Flip(engine_screen.screenSurface);
        SDL_FreeYUVOverlay(engine_screen.overlay);
        engine_screen.overlay = nullptr;
    }
    release_overlay_layout();
}

} // namespace

bool overlay_layout_ready() {
    release_overlay_layout();
    SDL_Overlay* o = engine_screen.overlay;
    const IntSize& sfs = engine_screen.dims.scaledFullSize;
    if (o->planes >= 1 && o->pitches[0] == overlay_row_bytes() && o->h >= sfs.h) return true;
    overlay_staging = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(sfs.h), overlay_row_bytes()));
    return overlay_staging != nullptr && o->planes >= 1;
}

void release_overlay_layout() {
    std::free(overlay_staging);
    overlay_staging = nullptr;
}

extern const VideoBackend overlay_backend = {
    nullptr,                     // startup
    plain_window_flags,          // mode_flags
    choose_format,               // choose_format
    map_colour,                  // map_colour
    open_overlay,                // open
    nullptr,                     // place: the overlay is shown at displayRect each frame
    nullptr,                     // prepare_frame: each frame copies from the display start
    fill_overlay_picture_border, // fill_border
    present_overlay,             // present
    nullptr,                     // set_palette: output_pixels are already reconverted
    close_overlay,               // close
    true,                        // falls_back
    false,                       // retries_failed_mode
};
