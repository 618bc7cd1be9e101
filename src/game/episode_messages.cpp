// The hint messages of episodes 1 and 2: who speaks, an empty line, then the hint; at most 21
// characters a line in episode 1 and 22 in episode 2.
#include "game/episode_messages.h"

#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/level_map.h"
#include "game/level.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

// Looks up a level's hint by number, shows it in a window while the game clock is held, and plays
// a scripted explosion scene. message_window takes the list that message_lines picks for
// level_state.level_number and prints it up to the null pointer; the loop has no other stop, so a
// list must end in nullptr. closing_scene runs separately: it loads its own level, moves the view,
// then draws a fixed run of frames, taking the debris from tables in episode_binding.
const char* const none[] = {nullptr};

const char* const ep1_2[] = {"The old owl",         "says:", "",     "Hop on the small", "green ones to stun",
                             "them, then walk on.", "",      nullptr};
const char* const ep1_6[] = {
    "A note on",           "the wall:", "",     "Ice makes you slide.", "Jump before the edge",
    "or you slip off it.", "",          nullptr};
const char* const ep1_9[] = {
    "The old owl",         "says:", "",     "A locked door needs", "the key of its own",
    "colour. Look above.", "",      nullptr};
const char* const ep1_10[] = {
    "A fellow Lumo",        "says:", "",     "The pogo stick takes", "you higher than any",
    "jump. Hold button 2.", "",      nullptr};
const char* const ep1_11[] = {"The old owl", "says:", "", "Switches work doors.", nullptr};
const char* const ep1_12[] = {"A note on",          "the wall:",         "", "Shoot the cannons'",
                              "ice before it hits", "you. Keep moving.", "", nullptr};
const char* const ep1_15[] = {"The old owl",      "says:", "", "The last part lies", "beyond the big one.",
                              "Good luck, Lumo!", nullptr};

const char* const ep2_8[] = {"A rebel",
                             "whispers:",
                             "",
                             "Each target machine",
                             "you break brings the",
                             "fleet closer to its",
                             "end. Find all eight.",
                             "",
                             nullptr};
const char* const ep2_10[] = {"The engineer",
                              "says:",
                              "",
                              "The machines hide",
                              "behind doors that",
                              "open only with a",
                              "key. Keys lie where",
                              "the guards walk.",
                              "Take care of the",
                              "robots: they shoot.",
                              "",
                              nullptr};

} // namespace

// Never returns null: a level without a hint gets a list whose first entry is already the null
// pointer, so a caller may read the first entry unchecked.
const char* const* message_lines(int n) {
    if (startup.episode == EPISODE_1) {
        switch (n) {
        case 2:
            return ep1_2;
        case 6:
            return ep1_6;
        case 9:
            return ep1_9;
        case 10:
            return ep1_10;
        case 11:
            return ep1_11;
        case 12:
            return ep1_12;
        case 15:
            return ep1_15;
        default:
            return none;
        }
    }
    if (startup.episode == EPISODE_2) {
        if (n == 8) return ep2_8;
        if (n == 10) return ep2_10;
    }
    return none;
}

// A level without a hint still opens the window, with the prompt alone. The clock is read on entry
// and put back on exit, so the time spent reading does not count as play.
void message_window() {
    if (startup.episode != EPISODE_1 && startup.episode != EPISODE_2) return;
    const uint32_t clock = game_clock();
    const bool ep1 = startup.episode == EPISODE_1;
    center_window(ep1 ? 21 : 22, ep1 ? 10 : 13);
    for (const char* const* line = message_lines(level_state.level_number); *line; ++line) {
        print_string(*line);
        print_string("\n");
    }
    // The prompt's row is counted from the window's centre, not from the last line printed, so
    // short and long hints leave it in the same place.
    text_window.text_row = uint16_t(text_window.window_center_y + (ep1 ? 5 : 7));
    print_centered("Press ENTER:");
    // Drops keys left over from play, so that an earlier Enter cannot close the window unread.
    clear_keys();
    // Only the low byte, the character, is compared; 13 is the carriage return, and another key
    // just waits again.
    while ((wait_key_blink() & 0xFF) != 13) {
    }
    // The window was drawn over the playfield, so the tiles have to be drawn anew.
    invalidate_tiles();
    clear_keys();
    set_game_clock(clock);
}

namespace {

// Also the number of entries read from debris_x, debris_y and debris_start.
constexpr int DEBRIS_PIECES = 9;
// A piece reads the shared sequence at most at the scene's last frame (59), well inside its
// 79-entry table; 0xFFFF there means nothing to draw.
constexpr int DEBRIS_SEQUENCE_MAX = 60;

} // namespace

// The first picture is drawn before fade_in, so the new level appears complete. Level 81 stays
// loaded on return.
void closing_scene() {
    load_level(81);
    set_view(0, 0);
    pace_frame();
    invalidate_tiles();
    refresh_screen();
    fade_in();
    wait_refresh(120);
    sound_play(38);
    // The view sweeps from the ship to the planet, the ship flying along.
    for (int32_t k = 0; k <= 20; ++k) {
        // The mask drops the release bit of the scan code, so pressing or releasing Esc both
        // count. The explosion below has no such test.
        if ((input.last_key & 0x7F) == SCAN_ESC) return;
        pace_frame();
        // Multiplying before dividing makes step 20 land exactly on (0x29000, 0x11000); step 10
        // gives (0x14800, 0x8800).
        set_view(k * 0x29000 / 20, k * 0x11000 / 20);
        // Placed relative to the scroll position, so the ship keeps its spot on the screen while
        // the map moves; sprites 58 and 59 alternate.
        place_sprite(playfield.scroll_x + 0x6000, playfield.scroll_y + 0x5000, uint16_t(58 + (k & 1)));
        refresh_screen();
    }
    sound_play(42);
    const EpisodeBinding& b = episode_binding;
    for (int32_t k = 0; k < 60; ++k) {
        // Reaches zero at frame 15 (15 * 0xA00 = 0x9600), just when the first ring starts, so its
        // sparks set out from the centre.
        const int32_t d = -0x9600 + k * 0xA00;
        pace_frame();
        if (k == 20)
            for (int32_t c = 47; c <= 49; ++c)
                for (int32_t r = 22; r <= 24; ++r)
                    set_tile_at(c, r, 155);
        // Eight sparks, each moving d along one axis and half of that along the other: at frame 16
        // that is 2560 and 1280 units.
        if (k > 14) {
            const int32_t h = d / 2;
            const uint16_t s = uint16_t(68 + ((k >> 1) & 3));
            place_sprite(0x2F000 - h, 0x16000 - d, s);
            place_sprite(0x30000 + h, 0x16000 - d, s);
            place_sprite(0x2F000 - h, 0x17000 + d, s);
            place_sprite(0x30000 + h, 0x17000 + d, s);
            place_sprite(0x2F000 - d, 0x16000 - h, s);
            place_sprite(0x30000 + d, 0x16000 - h, s);
            place_sprite(0x2F000 - d, 0x17000 + h, s);
            place_sprite(0x30000 + d, 0x17000 + h, s);
        }
        // Four more sparks on the diagonals, starting in the frame that changes the tiles and
        // moving half a tile a frame.
        if (k > 19) {
            const int32_t e = (k - 20) * 2048;
            const uint16_t s = uint16_t(64 + ((k >> 1) & 3));
            place_sprite(0x2F000 - e, 0x16000 - e, s);
            place_sprite(0x30000 + e, 0x16000 - e, s);
            place_sprite(0x2F000 - e, 0x17000 + e, s);
            place_sprite(0x30000 + e, 0x17000 + e, s);
        }
        // Without one of the four tables the debris is left out and the rest of the scene still
        // plays.
        if (b.debris_sequence && b.debris_x && b.debris_y && b.debris_start)
            for (int i = 0; i < DEBRIS_PIECES; ++i) {
                // The piece's own age in frames: one that starts at 20 reads entry 39 in frame 59,
                // and nothing is drawn before its start.
                const int32_t t = k - int32_t(b.debris_start[size_t(i)]);
                if (t < 0 || t >= DEBRIS_SEQUENCE_MAX) continue;
                const uint16_t frame = b.debris_sequence[size_t(t)];
                if (frame == 0xFFFF) continue;
                // Table positions count half tiles from the sparks' origin: 94 * 2048 is 0x2F000
                // and 44 * 2048 is 0x16000.
                place_sprite((int32_t(b.debris_x[size_t(i)]) + 94) * 2048,
                             (int32_t(b.debris_y[size_t(i)]) + 44) * 2048, uint16_t(60 + frame));
            }
        refresh_screen();
        wait_refresh(3);
    }
}
