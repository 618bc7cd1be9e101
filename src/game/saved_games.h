// Saving the game on the world map (F5) to one of nine positions, and continuing a saved game
// from the main menu.
#pragma once

#include "game/saved_game_format.h"

// The save screens: refused off the world map; otherwise the position, the overwrite question,
// and the file, written whole beside the old one and renamed over it.
void save_game();
// The continue screens: 1 when a game was loaded (game_restored set), 0 on Esc. A missing
// file, one of another size or one whose values cannot be a real game is reported and the
// player chooses again, with nothing of the game state changed.
int restore_game();
