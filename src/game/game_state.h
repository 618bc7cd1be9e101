// The game state that survives from level to level: lives, score, ammunition, the items held,
// the levels done and the place on the world map.
#pragma once
#include <cstdint>

extern uint16_t lives;
extern int32_t score;
extern int32_t life_base; // score at which the last extra life was counted (a multiple of 20000)
extern uint16_t ammo;
extern int16_t has_pogo;
extern int16_t keys[4];         // one flag per key colour
extern int16_t ship_parts[4];   // episode 1: one flag per part
extern int16_t targets_hit[8];  // episode 2: the eight levels' targets
extern int16_t levels_done[16]; // world map: levels 1 to 16
extern int32_t saved_map_x, saved_map_y, saved_map_scroll_x, saved_map_scroll_y;
extern uint16_t game_state_reserved; // carried along with a saved game, never set by play

extern int16_t game_restored; // a saved game was loaded: the world map starts at its position
extern int16_t on_world_map;  // the world map is running (saving is allowed only then)

// Lives, ammunition and items for a new game of the running episode, and no restored game
// (the title loop's reset).
void reset_game_state();
// The same after loading the title backdrop (level 90), as a new game or a demo's end does.
void reset_new_game();
