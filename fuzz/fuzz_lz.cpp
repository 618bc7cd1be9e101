// lz_decompress on any bytes: it must stop cleanly on every stream, never reading past its input
// or writing past its destination. The stream's first two bytes (the unused length) set the
// destination's size, so streams that expand past it are found too. (Run with -close_fd_mask=2 to
// silence the decoder's messages.)
#include <cstdint>
#include <cstdio>
#include <vector>

#include "episode_data/graphics_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t capacity = size >= 2 ? (data[0] | (data[1] << 8)) : 0;
    std::vector<uint8_t> out(capacity);
    size_t produced = 0;
    LzStatus status = LZ_OK;
    int r = lz_decompress_bytes(data, size, out.data(), out.size(), &produced, &status);
    if (produced > capacity || (r != 0 && r != 1) || (r == 0) != (status == LZ_OK)) __builtin_trap();
    // Data that expand past the destination fill it whole.
    if (status == LZ_PAST_DESTINATION && produced != capacity) __builtin_trap();
    return 0;
}
