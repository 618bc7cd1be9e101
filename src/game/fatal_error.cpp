// fatal_error: every end of the game after the boot, orderly or not.
#include "game/fatal_error.h"

#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "game/controls.h"
#include "pc/console.h"
#include "startup/host.h"

namespace {

constexpr int EXIT_SCREEN_HEADER = 7; // bytes before the screen's cells
constexpr int CURSOR_COLUMN = 1, CURSOR_ROW = 23;

} // namespace

void fatal_error(const char* message) {
    if (!set_video_mode(3)) host_quit(1, false); // no display: SDL is already shut down
    if (message && *message) {
        host_log(LOG_ERROR, "%s\n", message);
        console_print(message);
    } else {
        save_control_panel(); // the one place it is written: never after a fatal error
        if (episode_binding.exit_screen) show_text_screen(episode_binding.exit_screen + EXIT_SCREEN_HEADER);
    }
    set_text_cursor(CURSOR_COLUMN, CURSOR_ROW);
    console_wait_key();
    host_quit(0, true);
}
