// Presentation: the border, the window surface over the converted picture and the per-frame
// scaling of the whole visible picture into the window or the overlay.
#include <cstdlib>
#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_internal.h"
#include "pc/console.h"
#include "pc/host_clock.h"
#include "startup/settings.h"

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

void fill_surface_border() {
    SDL_Surface* s = engine_screen.screenSurface;
    const Rgb& c = standard_colours[border_colour & 15];
    Uint32 value = SDL_MapRGB(s->format, c.r, c.g, c.b);
    SDL_Rect r = engine_screen.dims.displayRect;
    bool lock = SDL_MUSTLOCK(s);
    if (lock && SDL_LockSurface(s) != 0) return;
    SDL_FillRect(s, &r, value);
    if (lock) SDL_UnlockSurface(s);
}

void fill_overlay_picture_border() {
    SDL_Overlay* o = engine_screen.overlay;
    if (SDL_LockYUVOverlay(o) != 0) return;
    if (overlay_staging) {
        fill_overlay_border(overlay_staging);
        copy_staging_rows(0, engine_screen.dims.scaledFullSize.h);
    } else {
        fill_overlay_border(o->pixels[0]);
    }
    SDL_UnlockYUVOverlay(o);
}

// Text mode: blinking characters and the cursor follow the emulated refresh, counted from
// the host's start; only a phase change (or a drawing) makes a new frame worth presenting.
void update_text_blink() {
    uint32_t frames =
        static_cast<uint32_t>(uint64_t{host_ticks()} * static_cast<uint32_t>(display.refresh_mhz) / 1000000u);
    int blink = static_cast<int>((frames / static_cast<uint32_t>(display.char_blink_frames)) % 2);
    int cursor = static_cast<int>((frames / static_cast<uint32_t>(display.cursor_blink_frames)) % 2);

    if (screen_dirty || blink != text_blink_phases.blink) {
        for (int row = 0; row < TEXT_ROWS; row++)
            for (int col = 0; col < TEXT_COLS; col++)
                if (text_cells[(row * TEXT_COLS + col) * 2 + 1] & 0x80) draw_blinking_cell(col, row, blink);
        screen_dirty = 1;
    }
    if (screen_dirty || cursor != text_blink_phases.cursor) {
        screen_dirty = 1;
        if (cursor == 1)
            draw_text_cursor();
        else
            update_text_cells(cursor_col, cursor_row, 1, 1); // the cell without the cursor
    }
    text_blink_phases = {blink, cursor};
}

void present_overlay() {
    SDL_Overlay* o = engine_screen.overlay;
    const DisplayDims& d = engine_screen.dims;
    if (SDL_LockYUVOverlay(o) != 0) return;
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

void present_surface() {
    SDL_Surface* screen = engine_screen.screenSurface;
    const DisplayDims& d = engine_screen.dims;
    // A flip exchanges two buffers: the border painted once lives in only one of them.
    if (screen->flags & SDL_DOUBLEBUF) fill_surface_border();
    if (engine_screen.secondarySurface) {
        SDL_Rect src = d.clientRect;
        SDL_Rect dst = d.imageRect;
        if (d.imageRect.w == d.clientRect.w && d.imageRect.h == d.clientRect.h)
            SDL_BlitSurface(engine_screen.secondarySurface, &src, screen, &dst);
        else
            SDL_SoftStretch(engine_screen.secondarySurface, &src, screen, &dst);
    }
    SDL_Flip(screen);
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

void fill_border() {
    if (!engine_screen.screenSurface) return;
    switch (engine_screen.active.output) {
    case OUTPUT_OVERLAY:
        if (engine_screen.overlay) fill_overlay_picture_border();
        break;
    case OUTPUT_OPENGL:
        // Painted by the OpenGL renderer.
        break;
    default:
        fill_surface_border();
        break;
    }
}

void rebuild_window_surface() {
    if (engine_screen.secondarySurface) {
        SDL_FreeSurface(engine_screen.secondarySurface);
        engine_screen.secondarySurface = nullptr;
    }
    SDL_Surface* screen = engine_screen.screenSurface;
    if (!screen || !engine_screen.output_pixels) return;
    const SDL_PixelFormat* f = screen->format;
    const DisplayDims& d = engine_screen.dims;
    int bpp = engine_screen.bytesPerPixel;
    // A surface without pixels of its own: its clientRect is exactly the visible picture.
    uint8_t* visible = engine_screen.output_pixels + static_cast<size_t>(bpp) * (display_start + pel_pan);
    engine_screen.secondarySurface =
        SDL_CreateRGBSurfaceFrom(visible, d.pitch, d.clientRect.h, f->BitsPerPixel, bpp * d.pitch, f->Rmask,
                                 f->Gmask, f->Bmask, f->Amask);
    // A palettized window needs the same palette on the picture, so that the blit copies the
    // pixel values unchanged.
    if (engine_screen.secondarySurface && f->palette && engine_screen.secondarySurface->format->palette)
        SDL_SetColors(engine_screen.secondarySurface, f->palette->colors, 0, f->palette->ncolors);
}

void present_frame() {
    if (vidMode == 3) {
        update_text_blink();
        if (!screen_dirty) return;
    }
    if (engine_screen.screenSurface) {
        switch (engine_screen.active.output) {
        case OUTPUT_OVERLAY:
            if (engine_screen.overlay) present_overlay();
            break;
        case OUTPUT_OPENGL:
            // Presented by the OpenGL renderer.
            break;
        default:
            present_surface();
            break;
        }
    }
    screen_dirty = 0;
}
