// The screens the front end reaches that other parts of the game provide: the world map, the
// high-score table, the control setup, saving and the quit prompt. Each is called through the
// function here, so that filling one in changes no caller.
#pragma once

// Reads the high-score table (at the start of the game's main loop).
void load_high_scores();
// A game on the world map, returning when the game ends.
void world_map_loop();
// The function-key screens: keyboard setup (F3), joystick setup (F4), save game (F5) and the
// quit prompt (Esc).
void keyboard_setup();
void joystick_setup(int from_menu);
void save_game_screen();
void quit_prompt();
// The cheat, god-mode and status keys (game/debug_keys.cpp), checked once per frame of a level
// and the world map.
void check_debug_keys();
