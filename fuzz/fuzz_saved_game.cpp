// The saved-game reader on any bytes: only a file of exactly 92 bytes is read, what it reads
// writes back to the same bytes, and the checks accept or refuse it without reading outside
// the record, for maps of any size.
#include <cstdint>
#include <cstring>

#include "game/saved_game_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SavedGame g;
    const bool read = read_saved_game(data, size, g);
    if (read != (size == SAVED_GAME_SIZE)) __builtin_trap();
    if (!read) return 0;
    uint8_t back[SAVED_GAME_SIZE];
    write_saved_game(g, back);
    if (std::memcmp(back, data, SAVED_GAME_SIZE) != 0) __builtin_trap();
    // The map's size from the file's own first bytes, so that the fuzzer reaches both answers.
    const int32_t width = int16_t(data[0] | data[1] << 8), height = int16_t(data[2] | data[3] << 8);
    if (saved_game_plausible(g, width, height)) {
        if (g.score < 0 || g.lives > 0x7FFF || g.saved_map_x < 0 || g.saved_map_y < 0) __builtin_trap();
        if (int64_t(g.saved_map_x) >= int64_t(width) * 4096 ||
            int64_t(g.saved_map_y) >= int64_t(height) * 4096)
            __builtin_trap();
    }
    return 0;
}
