// The one in-memory level map: the level buffer with its tile and info planes, the cell
// accessors the game and the renderer read it through, and the tile property look-ups in the
// episode's tables.
#pragma once
#include <cstdint>

#include "episode_data/level_format.h"

struct LevelMapState {
    uint16_t level_data[LEVEL_BUFFER_WORDS] = {}; // the expanded level: header and both planes
    uint16_t* tile_plane = nullptr;               // plane 0 (null until a level was loaded)
    uint16_t* info_plane = nullptr;               // plane 1
    int16_t map_width = 0, map_height = 0;        // in tiles
};
extern LevelMapState level_map;

// The map as at program start: no level loaded.
void level_map_reset();
// Makes the words of a file that parse_level_file accepted the map in play.
void level_map_install(const uint16_t* words, const LevelFileLayout& layout);

// Cells of the loaded map, indexed as the game does (row × width + column). Cells that lie
// outside the level buffer read as 0 and are not written; with no map loaded everything is 0.
uint16_t tile_at(int32_t col, int32_t row);
uint16_t info_at(int32_t col, int32_t row);
void set_tile_at(int32_t col, int32_t row, uint16_t tile);
void set_info_at(int32_t col, int32_t row, uint16_t value);
// The plane cell by a word index from the plane's start (for the renderer's 16-bit index
// arithmetic). in_buffer is false when the index lies past the level buffer.
uint16_t tile_plane_word(uint32_t index, bool& in_buffer);

// Tile properties by tile number; tiles past the episode's tables have no properties (0).
int16_t tile_behavior_of(uint16_t tile);
uint16_t tile_top_of(uint16_t tile);
uint16_t tile_right_of(uint16_t tile);
uint16_t tile_bottom_of(uint16_t tile);
uint16_t tile_left_of(uint16_t tile);
uint16_t tile_anim_of(uint16_t tile);
