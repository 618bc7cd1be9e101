// Loading a level file into the level map, and the limits derived from the map's size. The map
// itself and the tile property look-ups are the level map's (episode_data/level_map.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "episode_data/level_map.h"

extern uint16_t level_number;

// Limits derived on every load, in position units (1/4096 tile) unless noted.
extern int32_t scroll_min_x, scroll_max_x, scroll_min_y, scroll_max_y;
extern int32_t player_max_x, level_bottom, actor_max_x, actor_max_y;
extern int16_t map_row_skip;  // tiles from the end of a 21-cell window to its start on the next row
extern int16_t map_row_bytes; // bytes per map row

// Loads LEVELnn.<ext> into level_data. A missing file is silent and leaves the map as it was;
// a damaged file (more data than the buffer holds, planes outside it) is refused with a
// message in the log and also leaves the map as it was. Returns true when a map was loaded.
bool load_level(uint16_t n);

// Loads level data from bytes already in memory (the file's whole content); the same checks
// and messages as load_level, which calls it. name is used in the messages only.
bool load_level_bytes(const uint8_t* file, size_t size, const char* name);
