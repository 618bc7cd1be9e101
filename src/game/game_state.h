// The game state that survives from level to level: lives, score, ammunition, the items held,
// the levels done and the place on the world map.
#pragma once
#include <cstdint>

#include "game/saved_game_format.h"

// Plain data of the game's design: the player, the creatures, the world map, the status windows,
// saved games and the end of a game write its fields directly, as the DOS game did.
struct GameState {
    uint16_t lives = 0;
    int32_t score = 0;
    int32_t life_base = 0; // score at which the last extra life was counted (a multiple of 20000)
    uint16_t ammo = 0;
    int16_t has_pogo = 0;
    int16_t keys[4] = {};         // one flag per key colour
    int16_t ship_parts[4] = {};   // episode 1: one flag per part
    int16_t targets_hit[8] = {};  // episode 2: the eight levels' targets
    int16_t levels_done[16] = {}; // world map: levels 1 to 16
    int32_t saved_map_x = 0, saved_map_y = 0, saved_map_scroll_x = 0, saved_map_scroll_y = 0;
    uint16_t game_state_reserved = 0; // carried along with a saved game, never set by play

    int16_t game_restored = 0; // a saved game was loaded: the world map starts at its position
    int16_t on_world_map = 0;  // the world map is running (saving is allowed only then)
};
extern GameState game_state;
// Everything zero, as at program start (before the boot's reset_game_state).
void game_state_reset();

// Lives, ammunition and items for a new game of the running episode, and no restored game
// (the title loop's reset).
void reset_game_state();
// The same after loading the title backdrop (level 90), as a new game or a demo's end does.
void reset_new_game();

// The game state as a saved-game file holds it, and a saved game put back (which sets
// game_restored, so that the world map starts at the saved position).
SavedGame game_state_saved_game();
void game_state_restore(const SavedGame& game);
// The map position and view that a saved game or the next visit of the map starts from.
void game_state_keep_map_position(int32_t x, int32_t y, int32_t scroll_x, int32_t scroll_y);
// The cheat: lots of ammunition, every key and the pogo stick.
void game_state_give_cheat_items();
