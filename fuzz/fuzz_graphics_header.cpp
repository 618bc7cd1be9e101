// The graphics header (EGAHEAD) on any bytes: every count, offset and plane size comes from the
// file, so a header is either refused with a reason or accepted with tables that the latch and
// sprite decoders can walk over planes of the stated sizes without leaving them.
#include <cstdint>
#include <string>
#include <vector>

#include "episode_data/graphics_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodedGraphics g;
    std::string what;
    if (!parse_graphics_header(data, size, g, what)) {
        if (what.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    // Planes of the stated sizes, as the loader would allocate them (large ones are skipped to
    // keep each run fast; the header reader itself has been exercised).
    const uint64_t latch = uint64_t(g.header.latch_plane_size) * 4;
    const uint64_t sprites = uint64_t(g.header.sprite_plane_size) * 5;
    if (latch <= (uint64_t(1) << 22)) {
        std::vector<uint8_t> planes(static_cast<size_t>(latch), 0x5A);
        decode_latch(planes.data(), g);
    }
    if (sprites <= (uint64_t(1) << 22)) {
        std::vector<uint8_t> planes(static_cast<size_t>(sprites), 0xA5);
        decode_sprites(planes.data(), g);
    }
    for (uint8_t p : g.tiles)
        if (p > 15) __builtin_trap();
    return 0;
}
