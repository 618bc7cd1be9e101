// The screens the front end reaches through later_screens.h: the save screen and the quit
// prompt.
#include "game/later_screens.h"

#include "episode_data/binding.h"
#include "game/controls.h"
#include "game/fatal_error.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/saved_games.h"
#include "game/text_window.h"

// Passes the save screen on to save_game, and turns the answer to the quit prompt into a
// fatal_error call or the controls.abort_game flag.
void save_game_screen() { save_game(); }

void quit_prompt() {
    clear_keys();
    if (level_state.level_number == 90) {
        expand_window(12, 1);
        print_string("Quit (Y/N)?");
        if (to_upper(wait_key_blink() & 0xFF) == 'Y') fatal_error("");
        return;
    }
    expand_window(20, 2);
    print_string("Quit to (D)os or\n");
    print_string("(T)itle:");
    const int ch = to_upper(wait_key_blink() & 0xFF);
    if (ch == 'D') fatal_error("");
    // play_level tests this flag after polling the keys and returns 0. An answer other than D or T
    // changes nothing.
    if (ch == 'T') controls.abort_game = 1;
}
