// The level loader on any bytes: a file is either refused or loads a map whose two planes lie
// inside the level buffer, so that every cell the published pointers reach can be read.
#include <cstdint>
#include <cstdio>

#include "game/level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!load_level_bytes(data, size, "fuzz")) return 0;
    if (level_map.map_width < 0 || level_map.map_height < 0) __builtin_trap();
    const int32_t cells = static_cast<int32_t>(level_map.map_width) * level_map.map_height;
    uint32_t sum = 0;
    for (int32_t i = 0; i < cells; i++)
        sum += level_map.tile_plane[i] + level_map.info_plane[i];
    for (int32_t r = -1; r <= level_map.map_height; r++)
        for (int32_t c = -1; c <= level_map.map_width; c++)
            sum += tile_at(c, r) + info_at(c, r);
    for (uint32_t i = 0; i < 0x10000; i += 97) {
        bool in_buffer;
        sum += tile_plane_word(i, in_buffer);
    }
    if (level_state.scroll_max_x != (level_map.map_width - 22) * 4096) __builtin_trap();
    return static_cast<int>(sum & 0);
}
