// Decoding of the run-length packed EGA planes of a full-screen picture file.
#include "episode_data/picture_format.h"

#include <cstdio>
#include <cstring>

#include "startup/bytes.h"

namespace {

enum { PLANE_STRIDE = 8192, ROW_BYTES = PICTURE_WIDTH / 8 }; // 40 bytes per plane row

} // namespace

// The planes are cleared first, so whatever the runs never reach, or a refused length, leaves
// colour 0. The result can exceed the stated length, because the last run is written out whole.
size_t decode_picture(const uint8_t* data, size_t size, uint8_t planes[PICTURE_PLANES_SIZE]) {
    std::memset(planes, 0, PICTURE_PLANES_SIZE);
    ByteReader in(data, size);
    int32_t stated = in.i32();
    if (in.failed() || stated <= 0) return 0;
    size_t wanted = static_cast<size_t>(stated), produced = 0;
    auto put = [&](uint8_t v) {
        // Bytes past the buffer still count, so the loop ends at the stated length and the caller
        // can compare the two.
        if (produced < PICTURE_PLANES_SIZE) planes[produced] = v;
        ++produced;
    };
    // A file whose runs end early is decoded as far as it goes.
    while (produced < wanted && in.remaining() >= 2) {
        uint8_t b = in.u8();
        // Below 0x80 one value repeats b + 3 times: 0 gives 3 copies, 127 gives 130.
        if (b < 0x80) {
            uint8_t v = in.u8();
            for (int i = 0; i < b + 3; ++i)
                put(v);
        } else {
            // From 0x80 up, b - 127 plain bytes follow: 0x80 gives 1, 0xFF gives 128. A run cut
            // short by the file's end keeps the bytes it has.
            for (int i = 0; i < b - 127 && in.remaining() > 0; ++i)
                put(in.u8());
        }
    }
    return produced;
}

// The first test that matches decides the text, so the stated length is judged only once its four
// bytes exist.
std::string picture_file_problem(const uint8_t* data, size_t size, size_t produced) {
    char text[160] = "";
    const int32_t stated = static_cast<int32_t>(get_u32(data, size, 0));
    if (size < 4)
        std::snprintf(text, sizeof text, "it is only %zu bytes long, without its 4-byte length.", size);
    else if (stated <= 0)
        std::snprintf(text, sizeof text, "it states %ld bytes of picture data.", static_cast<long>(stated));
    else if (produced < static_cast<size_t>(stated))
        std::snprintf(text, sizeof text, "its data end after %zu of the %ld bytes it states.", produced,
                      static_cast<long>(stated));
    else if (stated < PICTURE_FULL_SIZE)
        std::snprintf(text, sizeof text,
                      "it states %ld bytes of picture data, fewer than the %d of its four planes.",
                      static_cast<long>(stated), PICTURE_FULL_SIZE);
    return text;
}

void picture_to_pixels(const uint8_t planes[PICTURE_PLANES_SIZE],
                       uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT]) {
    for (int r = 0; r < PICTURE_HEIGHT; ++r)
        for (int c = 0; c < PICTURE_WIDTH; ++c) {
            // Row 1, column 10 gives byte 41 and bit 5.
            int b = r * ROW_BYTES + c / 8, k = 7 - (c % 8);
            uint8_t colour = 0;
            // Plane n supplies bit n: set in planes 0 and 2 only, the colour is 5.
            for (int plane = 0; plane < 4; ++plane)
                colour |= ((planes[plane * PLANE_STRIDE + b] >> k) & 1) << plane;
            pixels[r * PICTURE_WIDTH + c] = colour;
        }
}
