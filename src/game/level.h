// Level files, the in-memory tile map with its info plane, the limits derived from the map's
// size, and the tile property look-ups the game logic uses.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
    LEVEL_BUFFER_BYTES = 32768, // the one level buffer: header and both planes
    LEVEL_BUFFER_WORDS = LEVEL_BUFFER_BYTES / 2,
    LEVEL_HEADER_WORDS = 16, // planes start at word 16
    RLEW_MARKER = 0xFEFE,
};

extern uint16_t level_data[LEVEL_BUFFER_WORDS];
extern uint16_t* tile_plane; // plane 0 (null until a level was loaded)
extern uint16_t* info_plane; // plane 1
extern int16_t map_width, map_height;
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

// RLEW expansion over 16-bit little-endian words: a word other than marker stands for itself,
// marker, count, value stands for count copies of value (a count of 0 produces nothing). Stops
// as soon as words_wanted words have been produced (tested after each plain word or whole run).
// Never writes more than capacity words nor reads past source_size bytes: a run that would
// pass the destination's end sets RLEW_OVERFLOW, source data ending early RLEW_TRUNCATED.
// Returns the number of words produced.
enum RlewStatus { RLEW_OK = 0, RLEW_OVERFLOW = 1, RLEW_TRUNCATED = 2 };
size_t rlew_expand(uint16_t* destination, size_t capacity, const uint8_t* source, size_t source_size,
                   uint16_t marker, size_t words_wanted, RlewStatus* status);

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
