// The picture-file decoder on any bytes: runs of any length and any stated size stay inside the
// 32768-byte plane buffer, and the planes always convert to a 320x200 picture.
#include <cstdint>
#include <cstring>

#include "episode_data/picture_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static uint8_t planes[PICTURE_PLANES_SIZE];
    static uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT];
    decode_picture(data, size, planes);
    picture_to_pixels(planes, pixels);
    for (uint8_t p : pixels)
        if (p > 15) __builtin_trap();
    return 0;
}
