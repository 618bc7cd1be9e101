// The world map (level 80) between levels: the hero walking over it seen from above, the level
// entrances and their done marks, entering a level and what its result does to the game.
#pragma once
#include <cstdint>

struct Actor;
struct ControlState;

struct LevelEntrance {
    int16_t column = 0, row = 0; // column 0: not on the map
    int16_t wide = 0;            // 1: a 2 x 2 entrance
};

struct MapMarker {
    int32_t column = 0, row = 0;
    int16_t code = 0;
};

// What a level's result leads to.
enum { MAP_NEXT_VISIT = 0, MAP_GAME_OVER = 1, MAP_GAME_WON = 2 };

struct WorldMapState {
    LevelEntrance level_entrances[16] = {};
    MapMarker map_markers[16] = {}; // episode 3
    // The player's position and the view, kept while levels are played.
    int32_t map_x = 0, map_y = 0, map_scroll_x = 0, map_scroll_y = 0;
    uint16_t entered_level = 0;               // the info value under the player at a button press
    int32_t entered_col = 0, entered_row = 0; // its cell
    uint16_t block_mask = 0x8000;
    int16_t last_result = 0; // the last level's result (0 also before the first)
    // Episode 3's sea creature: position, velocity (-512, 0 or 512), frames to its next path
    // cell, the path cell it came from, its sprite, and the rider.
    int32_t creature_x = 0, creature_y = 0;
    int16_t creature_vx = 0, creature_vy = 0;
    int16_t creature_steps = 0;
    int32_t creature_prev_col = 0, creature_prev_row = 0;
    uint16_t creature_sprite = 130;
    int16_t riding = 0, ride_cooldown = 0;
    uint32_t frame_count = 0;
    // The level player; play_level unless a test puts its own.
    int (*play)(int n) = nullptr;
};
extern WorldMapState world_map;
void world_map_reset();

// Builds level_entrances (and, in episode 3, map_markers) from the loaded map.
void find_level_entrances();
// The first cell with info 255, rows from the top, each from the left (0, 0 when there is none).
void find_map_start(int32_t& x, int32_t& y);
// Clears the info and draws the done tiles of every entrance whose level is done.
void mark_done_entrances();
// One frame of walking.
void move_map_player(const ControlState& controls, Actor& player);
// The clip of a move with the map's rules; 1 when anything blocked.
int clip_move_map(Actor& player);
// Plays the entered level (entered_level) and applies its result to the game state.
int enter_map_level();
// The whole game on the map, returning when the game is won, lost or quit.
void run_world_map();
// A game from the main menu: the map until the game ends, then the end of the game (the
// game-over picture, the name entry and the high scores).
void world_map_loop();
// Episode 3: puts the sea creature on the first path cell of the map's middle column.
void start_sea_creature();
// Episode 3: one frame of the sea creature, and of its rider getting off.
void sea_creature_step(Actor& player);
// The lives window shown on entering the map.
void lives_window();
// Episode 1's world-map events: the ship's message (20) and the teleporters (bit 5 set, the
// departure and arrival records in bits 2 and 3 and bits 0 and 1). 1 when handled.
int map_event_1(int value, Actor* player, int col, int row);
// Episode 3's world-map events: the ship's message (20), the sea creature's cells (nothing) and
// the markers (bits 8 to 11 set: from bits 4 to 7 to bits 0 to 3). 1 when handled.
int map_event_3(int value, Actor* player, int col, int row);
// Episode 1, after a level left through its second exit: the hero arrives on the map at the
// third teleport record, with the teleporter's flash.
void second_exit_arrival();
