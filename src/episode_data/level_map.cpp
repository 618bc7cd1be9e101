// The in-memory level map and the tile property look-ups.
#include "episode_data/level_map.h"

#include <cstring>

#include "episode_data/binding.h"

// Once a level is installed, the plane pointers point into this object's own level_data, so a copy
// of the struct would still refer to this buffer.
LevelMapState level_map;

namespace {

// The word offset of a plane inside level_data.
size_t plane_offset(const uint16_t* plane) { return static_cast<size_t>(plane - level_map.level_data); }

// The word index of a map cell inside level_data, or -1 when it lies outside the buffer.
long cell_index(const uint16_t* plane, int32_t col, int32_t row) {
    if (!plane) return -1;
    // The column is not held to the map's width: in a map 40 wide, column 40 of row 0 and column 0
    // of row 1 are both index 40. The 64-bit product keeps large rows from overflowing before the
    // range test.
    const int64_t i = static_cast<int64_t>(row) * level_map.map_width + col;
    const size_t offset = plane_offset(plane);
    if (i < 0 || static_cast<int64_t>(offset) + i >= LEVEL_BUFFER_WORDS) return -1;
    return static_cast<long>(offset + i);
}

// One count bounds all the property tables, so each must hold at least episode_tile_count words.
uint16_t table_entry(const uint16_t* table, uint16_t tile) {
    if (!table || tile >= episode_binding.episode_tile_count) return 0;
    return table[tile];
}

} // namespace

// This also makes the plane pointers null, which is what cell_index tests to treat every cell as
// outside.
void level_map_reset() { level_map = LevelMapState{}; }

void level_map_install(const uint16_t* words, const LevelFileLayout& layout) {
    LevelMapState& m = level_map;
    // parse_level_file keeps layout.words within the buffer's size. The planes are then set inside
    // level_data, not inside words, so the caller's buffer is not needed afterwards.
    std::memcpy(m.level_data, words, layout.words * sizeof(uint16_t));
    m.map_width = layout.width;
    m.map_height = layout.height;
    m.tile_plane = m.level_data + LEVEL_HEADER_WORDS;
    m.info_plane = m.level_data + layout.info_offset;
}

uint16_t tile_at(int32_t col, int32_t row) {
    const long i = cell_index(level_map.tile_plane, col, row);
    return i < 0 ? 0 : level_map.level_data[i];
}

uint16_t info_at(int32_t col, int32_t row) {
    const long i = cell_index(level_map.info_plane, col, row);
    return i < 0 ? 0 : level_map.level_data[i];
}

void set_tile_at(int32_t col, int32_t row, uint16_t tile) {
    const long i = cell_index(level_map.tile_plane, col, row);
    if (i >= 0) level_map.level_data[i] = tile;
}

void set_info_at(int32_t col, int32_t row, uint16_t value) {
    const long i = cell_index(level_map.info_plane, col, row);
    if (i >= 0) level_map.level_data[i] = value;
}

uint16_t tile_plane_word(uint32_t index, bool& in_buffer) {
    const uint16_t* plane = level_map.tile_plane;
    // The null test must come first, as the offset means nothing without a plane. The tile plane
    // starts at word 16, so index 16367 is the last one inside the 16384 words.
    in_buffer = plane && plane_offset(plane) + index < LEVEL_BUFFER_WORDS;
    return in_buffer ? plane[index] : 0;
}

// The tables hold unsigned words; behaviours are read as signed, so 0xFFFF becomes -1.
int16_t tile_behavior_of(uint16_t tile) {
    return static_cast<int16_t>(table_entry(episode_binding.tile_behavior, tile));
}
uint16_t tile_top_of(uint16_t tile) { return table_entry(episode_binding.tile_top, tile); }
uint16_t tile_right_of(uint16_t tile) { return table_entry(episode_binding.tile_right, tile); }
uint16_t tile_bottom_of(uint16_t tile) { return table_entry(episode_binding.tile_bottom, tile); }
uint16_t tile_left_of(uint16_t tile) { return table_entry(episode_binding.tile_left, tile); }
uint16_t tile_anim_of(uint16_t tile) { return table_entry(episode_binding.tile_anim, tile); }
