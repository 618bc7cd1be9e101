// Placeholder top-level loop until the title loop is built: shows the title level (90) through
// the playfield refresh and scrolls across it, back and forth. Home puts the view at the title
// screen's position and holds it there; Space starts the scrolling again; the arrow keys move
// the view. Enter starts level 1 of the episode and plays it again after each end, so that the
// game can be played until the world map exists. Closing the window ends the program (the event
// pump handles the close request).
#include "game/game_main.h"

#include "cquarrions_gfx/playfield.h"
#include "game/controls.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/timing.h"

namespace {

constexpr int32_t title_x = 0x2000, title_y = 0x2000; // the title screen's view of level 90
constexpr int32_t scroll_speed = 64;                  // position units per game-clock tick (1/4 pixel)
constexpr int32_t arrow_step = 4 * 256;               // four pixels per frame

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

} // namespace

void game_main_loop() {
    if (!load_level(90)) {
        for (;;)
            busy_wait_step();
    }
    invalidate_tiles();
    playfield.scroll_x = title_x;
    playfield.scroll_y = title_y;
    bool scrolling = true;
    int32_t scroll_direction = 1;
    for (;;) {
        pace_frame();
        // Presses are read from last_key, so that a press and release within one frame count.
        if (input.last_key & 0x80) {
            input.last_key &= 0x7F;
            if (input.last_key == SCAN_HOME) {
                scrolling = false;
                playfield.scroll_x = title_x;
                playfield.scroll_y = title_y;
            }
            if (input.last_key == SCAN_SPACE) scrolling = true;
            if (input.last_key == SCAN_ENTER) {
                for (;;) {
                    controls.abort_game = 0;
                    play_level(1);
                }
            }
        }
        const int32_t dx =
            (input.key_down[SCAN_RIGHT] ? arrow_step : 0) - (input.key_down[SCAN_LEFT] ? arrow_step : 0);
        const int32_t dy =
            (input.key_down[SCAN_DOWN] ? arrow_step : 0) - (input.key_down[SCAN_UP] ? arrow_step : 0);
        if (dx || dy) scrolling = false;
        playfield.scroll_x += dx;
        playfield.scroll_y += dy;
        if (scrolling) {
            playfield.scroll_x += scroll_direction * scroll_speed * playfield.frame_ticks;
            if (playfield.scroll_x >= level_state.scroll_max_x) scroll_direction = -1;
            if (playfield.scroll_x <= level_state.scroll_min_x) scroll_direction = 1;
        }
        if (level_state.scroll_max_x >= level_state.scroll_min_x)
            playfield.scroll_x =
                clamp(playfield.scroll_x, level_state.scroll_min_x, level_state.scroll_max_x);
        if (level_state.scroll_max_y >= level_state.scroll_min_y)
            playfield.scroll_y =
                clamp(playfield.scroll_y, level_state.scroll_min_y, level_state.scroll_max_y);
        playfield.scroll_tile_x = static_cast<int16_t>(playfield.scroll_x >> 12);
        playfield.scroll_tile_y = static_cast<int16_t>(playfield.scroll_y >> 12);
        refresh_screen();
    }
}
