// Presentation: the text-mode blink and cursor phases and the per-frame hand-over of the
// visible picture to the output method.
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_backend.h"
#include "cquarrions_gfx/video_internal.h"
#include "pc/console.h"
#include "pc/host_clock.h"
#include "startup/settings.h"

namespace {

// Text-mode blink and cursor phases last drawn by present_frame (both start as 1).
struct TextBlinkPhases {
    int blink = 1;
    int cursor = 1;
};
TextBlinkPhases text_blink_phases;

// Text mode: blinking characters and the cursor follow the emulated refresh, counted from
// the host's start; only a phase change (or a drawing) makes a new frame worth presenting.
void update_text_blink() {
    uint32_t frames =
        static_cast<uint32_t>(uint64_t{host_ticks()} * static_cast<uint32_t>(display.refresh_mhz) / 1000000u);
    int blink = static_cast<int>((frames / static_cast<uint32_t>(display.char_blink_frames)) % 2);
    int cursor = static_cast<int>((frames / static_cast<uint32_t>(display.cursor_blink_frames)) % 2);

    if (ega_screen.screen_dirty || blink != text_blink_phases.blink) {
        for (int row = 0; row < TEXT_ROWS; row++)
            for (int col = 0; col < TEXT_COLS; col++)
                if (text_console.text_cells[(row * TEXT_COLS + col) * 2 + 1] & 0x80)
                    draw_blinking_cell(col, row, blink);
        ega_screen.screen_dirty = 1;
    }
    if (ega_screen.screen_dirty || cursor != text_blink_phases.cursor) {
        ega_screen.screen_dirty = 1;
        if (cursor == 1)
            draw_text_cursor();
        else
            update_text_cells(text_console.cursor_col, text_console.cursor_row, 1,
                              1); // the cell without the cursor
    }
    text_blink_phases = {blink, cursor};
}

} // namespace

void reset_text_blink() { text_blink_phases = TextBlinkPhases{}; }

void fill_border() {
    const VideoBackend* b = engine_screen.backend;
    if (engine_screen.screenSurface && b && b->fill_border) b->fill_border();
}

void prepare_frame() {
    const VideoBackend* b = engine_screen.backend;
    if (engine_screen.screenSurface && b && b->prepare_frame) b->prepare_frame();
}

void present_frame() {
    if (ega_screen.vidMode == 3) {
        update_text_blink();
        if (!ega_screen.screen_dirty) return;
    }
    const VideoBackend* b = engine_screen.backend;
    if (engine_screen.screenSurface && b && b->present) b->present();
    ega_screen.screen_dirty = 0;
}
