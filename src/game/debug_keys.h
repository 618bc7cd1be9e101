// The keys the level loop, the world map and the episode screens check once a frame besides the
// function keys: the cheat, the god-mode switch and the status window. check_debug_keys itself
// is declared with the other screens in game/later_screens.h.
#pragma once
#include <cstdint>

// The two three-key combinations, held together.
extern const uint8_t cheat_keys[3];
extern const uint8_t god_mode_keys[3];

// Lots of ray-gun charges, every key card and the pogo stick, with the window that says so.
void cheat();
