// The game's top-level loop.
#pragma once

[[noreturn]] void game_main_loop();
