// The saved-game file: the fixed 92-byte layout and its checks.
#include "game/saved_game_format.h"

#include <cstdio>

#include "startup/bytes.h"

namespace {

// Converts a SavedGame to and from its file bytes, and judges whether its values could come from
// play. The writer and the reader go through the fields in the same order, so a change to one must
// be made in the other and in SAVED_GAME_SIZE. read_saved_game checks only the length; its caller
// must also ask saved_game_plausible before using the values.
constexpr int32_t TILE = 4096;             // position units per tile
constexpr int32_t VIEW_COLUMNS = 21;       // tiles across the view, with the partial one
constexpr int32_t VIEW_ROWS = 13;          // tiles down the view, with the partial one
constexpr uint16_t HIGHEST_COUNT = 0x7FFF; // lives and ammunition are signed words in play

bool is_flag(uint16_t v) { return v <= 1; }

template <size_t N> bool all_flags(const uint16_t (&a)[N]) {
    for (uint16_t v : a)
        if (!is_flag(v)) return false;
    return true;
}

// The upper bound is excluded, so a position equal to the map's width is already off the map.
bool within(int64_t v, int64_t low, int64_t high) { return v >= low && v < high; }

} // namespace

void saved_game_file_name(int digit, const char* ext, char* name, size_t size) {
    std::snprintf(name, size, "SAVED%d.%s", digit, ext);
}

// The fields add up to the full size: 27 words (54 bytes), five 32-bit values (20), eight target
// words (16) and the reserved word (2) make 92.
void write_saved_game(const SavedGame& g, uint8_t out[SAVED_GAME_SIZE]) {
    ByteWriter w;
    w.u16(g.ship_part_11);
    w.u16(g.ship_part_13);
    w.u16(g.ship_part_14);
    w.u16(g.has_pogo);
    w.u16(g.ship_part_12);
    for (uint16_t v : g.keys)
        w.u16(v);
    for (uint16_t v : g.levels_done)
        w.u16(v);
    w.u16(g.lives);
    w.u16(g.ammo);
    for (int32_t v : {g.score, g.saved_map_x, g.saved_map_y, g.saved_map_scroll_x, g.saved_map_scroll_y})
        w.u32(static_cast<uint32_t>(v));
    for (uint16_t v : g.targets_hit)
        w.u16(v);
    w.u16(g.reserved);
    // The caller's array is filled completely whatever the writer holds, with zeros after the last
    // field if it were shorter.
    for (size_t i = 0; i < SAVED_GAME_SIZE; ++i)
        out[i] = i < w.data.size() ? w.data[i] : 0;
}

bool read_saved_game(const uint8_t* data, size_t size, SavedGame& game) {
    if (!data || size != SAVED_GAME_SIZE) return false;
    ByteReader r(data, size);
    // Filled separately and copied at the end, so a failed read leaves the caller's record alone.
    SavedGame g;
    g.ship_part_11 = r.u16();
    g.ship_part_13 = r.u16();
    g.ship_part_14 = r.u16();
    g.has_pogo = r.u16();
    g.ship_part_12 = r.u16();
    for (uint16_t& v : g.keys)
        v = r.u16();
    for (uint16_t& v : g.levels_done)
        v = r.u16();
    g.lives = r.u16();
    g.ammo = r.u16();
    for (int32_t* v :
         {&g.score, &g.saved_map_x, &g.saved_map_y, &g.saved_map_scroll_x, &g.saved_map_scroll_y})
        *v = r.i32();
    for (uint16_t& v : g.targets_hit)
        v = r.u16();
    g.reserved = r.u16();
    if (r.failed()) return false;
    game = g;
    return true;
}

bool saved_game_plausible(const SavedGame& g, int32_t map_width, int32_t map_height) {
    if (!is_flag(g.ship_part_11) || !is_flag(g.ship_part_12) || !is_flag(g.ship_part_13) ||
        !is_flag(g.ship_part_14) || !is_flag(g.has_pogo) || !all_flags(g.keys) || !all_flags(g.levels_done) ||
        !all_flags(g.targets_hit))
        return false;
    // A word of 0x8000 or more would be negative as a signed number.
    if (g.lives > HIGHEST_COUNT || g.ammo > HIGHEST_COUNT || g.score < 0) return false;
    // An unknown map size refuses every game, because no position could be checked against it.
    if (map_width <= 0 || map_height <= 0) return false;
    // On a map 80 tiles wide, x may run from 0 to 327679 and the scroll position from -81920,
    // which is 20 tiles to the left. The 64-bit products cannot overflow, whatever the width.
    const int64_t w = int64_t(map_width) * TILE, h = int64_t(map_height) * TILE;
    if (!within(g.saved_map_x, 0, w) || !within(g.saved_map_y, 0, h)) return false;
    // The view shows at least part of the map.
    return within(g.saved_map_scroll_x, -int64_t(VIEW_COLUMNS - 1) * TILE, w) &&
           within(g.saved_map_scroll_y, -int64_t(VIEW_ROWS - 1) * TILE, h);
}
