// Loading a level file into the level map, and the limits derived from the map's size. The map
// itself and the tile property look-ups are the level map's (episode_data/level_map.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "episode_data/level_map.h"

struct LevelState {
    uint16_t level_number = 0; // the number passed to the last load (set even when the file is missing)

    // Limits derived on every load, in position units (1/4096 tile) unless noted.
    int32_t scroll_min_x = 0, scroll_max_x = 0, scroll_min_y = 0, scroll_max_y = 0;
    int32_t player_max_x = 0, level_bottom = 0, actor_max_x = 0, actor_max_y = 0;
    int16_t map_row_skip = 0;  // tiles from the end of a 21-cell window to its start on the next row
    int16_t map_row_bytes = 0; // bytes per map row
};
extern LevelState level_state;
// The level number and the limits as at program start (the map itself is the level map's).
void level_state_reset();

// Loads LEVELnn.<ext> into the level map. A missing file is silent and leaves the map as it
// was (false). A damaged file (more data than the buffer holds, planes outside it) or one that
// cannot be read ends the program: its name and the reason in the log and on the text
// console's failure screen.
bool load_level(uint16_t n);

// Loads level data from bytes already in memory (a file's whole content) with the checks of
// load_level; a refused file is named in the log and leaves the map as it was (false). name is
// used in the message only.
bool load_level_bytes(const uint8_t* file, size_t size, const char* name);
