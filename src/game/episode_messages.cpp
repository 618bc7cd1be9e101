// The hint messages of episodes 1 and 2: who speaks, an empty line, then the hint; at most 21
// characters a line in episode 1 and 22 in episode 2.
#include "game/episode_messages.h"

#include "cquarrions_gfx/playfield.h"
#include "game/level.h"
#include "game/text_window.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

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

void message_window() {
    if (startup.episode != EPISODE_1 && startup.episode != EPISODE_2) return;
    const uint32_t clock = game_clock();
    const bool ep1 = startup.episode == EPISODE_1;
    center_window(ep1 ? 21 : 22, ep1 ? 10 : 13);
    for (const char* const* line = message_lines(level_state.level_number); *line; ++line) {
        print_string(*line);
        print_string("\n");
    }
    text_window.text_row = uint16_t(text_window.window_center_y + (ep1 ? 5 : 7));
    print_centered("Press ENTER:");
    clear_keys();
    while ((wait_key_blink() & 0xFF) != 13) {
    }
    invalidate_tiles();
    clear_keys();
    set_game_clock(clock);
}
