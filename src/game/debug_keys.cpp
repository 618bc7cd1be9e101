// The cheat, the god-mode switch and the status key.
#include "game/debug_keys.h"

#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "game/game_state.h"
#include "game/later_screens.h"
#include "game/player.h"
#include "game/text_window.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

// B, L and M for the cheat; G, O and D for god mode: letters no control uses by default.
const uint8_t cheat_keys[3] = {0x30, 0x26, 0x32};
const uint8_t god_mode_keys[3] = {0x22, 0x18, SCAN_D};

namespace {

bool all_held(const uint8_t (&keys)[3]) {
    for (uint8_t k : keys)
        if (!input.key_down[k]) return false;
    return true;
}

} // namespace

void cheat() {
    const uint32_t clock = game_clock();
    clear_keys();
    expand_window(26, 4);
    print_string("You are now cheating!\n");
    if (startup.episode == EPISODE_1) {
        print_string("You just got a pogo stick,\n");
        print_string("all the key cards, and\n");
        print_string("lots of ray gun charges.");
    } else {
        print_string("You just got all the\n");
        print_string("key cards, and lots of\n");
        print_string("ray gun charges.");
    }
    // The pogo stick comes with it in every episode, whatever the text says.
    game_state_give_cheat_items();
    wait_key_blink();
    invalidate_tiles();
    refresh_screen();
    refresh_screen();
    set_game_clock(clock);
    clear_keys(); // nothing else reacts to the held keys in this frame
}

void check_debug_keys() {
    if (all_held(cheat_keys)) cheat();
    if (all_held(god_mode_keys)) {
        clear_keys();
        expand_window(20, 1);
        print_string(toggle_god_mode() ? "God mode enabled" : "God mode disabled");
        wait_key_blink();
        invalidate_tiles();
        return;
    }
    if (input.key_down[SCAN_SPACE]) {
        sound_pause();
        if (episode_binding.ep_status_window) episode_binding.ep_status_window();
        sound_resume();
    }
}
