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

// When SDL pads the overlay's rows, the picture is composed in the staging picture with rows of
// exactly 4 x scaledFullSize.w bytes and copied into the overlay row by row.
OverlayOutput overlay_output;

namespace {

int overlay_row_bytes() { return 4 * engine_screen.dims.scaledFullSize.w; }

// Copies rows first..first+count-1 of the staging picture into the overlay's plane 0,
// never past the overlay's rows or pitch.
void copy_staging_rows(int first, int count) {
    SDL_Overlay* o = overlay_output.overlay;
    int row_bytes = overlay_row_bytes();
    int bytes = o->pitches[0] < row_bytes ? o->pitches[0] : row_bytes;
    int last = first + count;
    if (last > o->h) last = o->h;
    for (int y = first < 0 ? 0 : first; y < last; y++)
        std::memcpy(o->pixels[0] + static_cast<size_t>(y) * o->pitches[0],
                    overlay_output.staging + static_cast<size_t>(y) * row_bytes, static_cast<size_t>(bytes));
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
    overlay_output.overlay = SDL_CreateYUVOverlay(2 * d.scaledFullSize.w, d.scaledFullSize.h,
                                                  SDL_UYVY_OVERLAY, engine_screen.screenSurface);
    if (!overlay_output.overlay) {
        host_log(LOG_ERROR, "Couldn't create screen overlay: %s\nReverting to software surface.\n",
                 SDL_GetError());
        return false;
    }
    if (!overlay_layout_ready()) {
        SDL_FreeYUVOverlay(overlay_output.overlay);
        overlay_output.overlay = nullptr;
        SDL_SetError("Out of memory");
        host_log(LOG_ERROR, "Couldn't create screen overlay: %s\nReverting to software surface.\n",
                 SDL_GetError());
        return false;
    }
    return true;
}

void fill_overlay_picture_border() {
    SDL_Overlay* o = overlay_output.overlay;
    if (!o || SDL_LockYUVOverlay(o) != 0) return;
    if (overlay_output.staging) {
        fill_overlay_border(overlay_output.staging);
        copy_staging_rows(0, engine_screen.dims.scaledFullSize.h);
    } else {
        fill_overlay_border(o->pixels[0]);
    }
    SDL_UnlockYUVOverlay(o);
}

void present_overlay() {
    SDL_Overlay* o = overlay_output.overlay;
    const DisplayDims& d = engine_screen.dims;
    if (!o || SDL_LockYUVOverlay(o) != 0) return;
    int start = d.scaledClientRect.x + d.scaledClientRect.y * d.scaledFullSize.w;
    int skip = d.fullSize.w - d.clientRect.w; // border groups of each row, left as they are
    if (overlay_output.staging) {
        copy_scaled(overlay_output.staging, start, skip);
        copy_staging_rows(d.scaledClientRect.y, d.scaledClientRect.h);
    } else {
        copy_scaled(o->pixels[0], start, skip);
    }
    SDL_UnlockYUVOverlay(o);
    SDL_Rect r = d.displayRect;
    SDL_DisplayYUVOverlay(o, &r);
}

void close_overlay() {
    if (overlay_output.overlay) {
        // sdl12-compat shows a displayed overlay only at the next flip, and freeing it while it
        // still waits for that flip never returns: the last frame is flipped out first.
        if (host_sdl_is_compat() && engine_screen.screenSurface) SDL_Flip(engine_screen.screenSurface);
        SDL_FreeYUVOverlay(overlay_output.overlay);
        overlay_output.overlay = nullptr;
    }
    release_overlay_layout();
}

// SDL_Quit has freed the overlay, or close_overlay has.
void reset_overlay() {
    release_overlay_layout();
    overlay_output.overlay = nullptr;
}

} // namespace

void fill_overlay_border(uint8_t* groups) {
    if (!groups || !engine_screen.base_colours) return;
    const IntSize& f = engine_screen.dims.scaledFullSize;
    const uint8_t* group = engine_screen.base_colours + size_t(ega_screen.border_colour & 15) * 4;
    const int64_t n = f.w > 0 && f.h > 0 ? int64_t(f.w) * f.h : 0;
    for (int64_t i = 0; i < n; ++i)
        std::memcpy(groups + i * 4, group, 4);
}

bool overlay_layout_ready() {
    release_overlay_layout();
    SDL_Overlay* o = overlay_output.overlay;
    const IntSize& sfs = engine_screen.dims.scaledFullSize;
    if (o->planes >= 1 && o->pitches[0] == overlay_row_bytes() && o->h >= sfs.h) return true;
    overlay_output.staging =
        static_cast<uint8_t*>(std::calloc(static_cast<size_t>(sfs.h), overlay_row_bytes()));
    return overlay_output.staging != nullptr && o->planes >= 1;
}

void release_overlay_layout() {
    std::free(overlay_output.staging);
    overlay_output.staging = nullptr;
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
    reset_overlay,               // reset
    true,                        // falls_back
    false,                       // retries_failed_mode
};
