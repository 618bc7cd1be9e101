// For death tests of the game's fatal-error screens: the child process gets a display as the
// game has one and a pending close request, which ends the message screen's wait for a key, and
// prints the console's first line on its way out so the parent can see what the screen showed.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cquarrions_gfx/video.h"
#include "pc/console.h"
#include "startup/settings.h"

namespace test_state {

inline void dump_console_on_exit() {
    std::string line;
    for (int c = 0; c < TEXT_COLS; ++c)
        line += char(text_console.text_cells[c * 2]);
    std::fprintf(stderr, "console: [%s]\n", line.c_str());
}

// Exits with 4, 5 or 6 when the display or the close request cannot be set up.
inline void prepare_fatal_screen_child() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) std::exit(4);
    set_default_settings();
    settings.fullscreen = false;
    settings.output = OUTPUT_SURFACE;
    derive_display_params();
    if (!video_startup()) std::exit(5);
    engine_screen.desktopSize = IntSize{1920, 1080}; // the dummy driver reports none
    std::atexit(dump_console_on_exit);
    SDL_Event quit;
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) != 0) std::exit(6); // without it the wait would never end
}

} // namespace test_state
