// Full-screen picture files (the episode previews and finales): run-length packed EGA planes
// shown over the top-left of the playfield.
#include <cstring>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "startup/bytes.h"
#include "startup/host.h"

namespace {

enum { PLANE_STRIDE = 8192, ROW_BYTES = PICTURE_WIDTH / 8 }; // 40 bytes per plane row

} // namespace

size_t decode_picture(const uint8_t* data, size_t size, uint8_t planes[PICTURE_PLANES_SIZE]) {
    std::memset(planes, 0, PICTURE_PLANES_SIZE);
    ByteReader in(data, size);
    int32_t stated = in.i32();
    if (in.failed() || stated <= 0) return 0;
    size_t wanted = static_cast<size_t>(stated), produced = 0;
    auto put = [&](uint8_t v) {
        if (produced < PICTURE_PLANES_SIZE) planes[produced] = v;
        ++produced;
    };
    // A file whose runs end early is decoded as far as it goes.
    while (produced < wanted && in.remaining() >= 2) {
        uint8_t b = in.u8();
        if (b < 0x80) {
            uint8_t v = in.u8();
            for (int i = 0; i < b + 3; ++i)
                put(v);
        } else {
            for (int i = 0; i < b - 127 && in.remaining() > 0; ++i)
                put(in.u8());
        }
    }
    return produced;
}

void picture_to_pixels(const uint8_t planes[PICTURE_PLANES_SIZE],
                       uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT]) {
    for (int r = 0; r < PICTURE_HEIGHT; ++r)
        for (int c = 0; c < PICTURE_WIDTH; ++c) {
            int b = r * ROW_BYTES + c / 8, k = 7 - (c % 8);
            uint8_t colour = 0;
            for (int plane = 0; plane < 4; ++plane)
                colour |= ((planes[plane * PLANE_STRIDE + b] >> k) & 1) << plane;
            pixels[r * PICTURE_WIDTH + c] = colour;
        }
}

void show_picture_file(const char* name) {
    FILE* f = open_data_file(name);
    if (!f) {
        scroll_x = scroll_y = 0;
        return;
    }
    std::vector<uint8_t> file;
    read_whole_file(f, file);
    std::fclose(f);
    static uint8_t planes[PICTURE_PLANES_SIZE];
    decode_picture(file.data(), file.size(), planes);

    // Show the top-left of the playfield, so that draw_offset is the first visible row.
    scroll_x = scroll_y = 0;
    pace_frame();
    refresh_screen();

    static uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT];
    picture_to_pixels(planes, pixels);
    const uint64_t p = static_cast<uint64_t>(draw_offset) + 32;
    const int rows = rows_inside_ega(p, PICTURE_WIDTH, PICTURE_HEIGHT);
    for (int r = 0; r < rows; ++r)
        std::memcpy(ega_pixels + p + static_cast<uint64_t>(r) * EGA_WIDTH, pixels + r * PICTURE_WIDTH,
                    PICTURE_WIDTH);
    if (rows > 0) update_region(static_cast<uint32_t>(p), PICTURE_WIDTH, rows);
    invalidate_tiles(); // the picture has overwritten this page's playfield
    screen_dirty = 1;
}
