// Interim forms of the screens other parts of the game provide. Each does the least that keeps
// the front end whole: the save screen does nothing (the caller puts the clock back and
// redraws), the debug keys only
// open the status window, and the quit prompt ends the program without the exit screen.
#include "game/later_screens.h"

#include "episode_data/binding.h"
#include "game/controls.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/text_window.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/speaker.h"
#include "startup/host.h"

void save_game_screen() {}

void check_debug_keys() {
    if (input.key_down[SCAN_SPACE]) {
        sound_pause();
        if (episode_binding.ep_status_window) episode_binding.ep_status_window();
        sound_resume();
    }
}

void quit_prompt() {
    clear_keys();
    if (level_state.level_number == 90) {
        expand_window(12, 1);
        print_string("Quit (Y/N)?");
        if (to_upper(wait_key_blink() & 0xFF) == 'Y') host_quit(0, true);
        return;
    }
    expand_window(20, 2);
    print_string("Quit to (D)os or\n");
    print_string("(T)itle:");
    const int ch = to_upper(wait_key_blink() & 0xFF);
    if (ch == 'D') host_quit(0, true);
    if (ch == 'T') controls.abort_game = 1;
}
