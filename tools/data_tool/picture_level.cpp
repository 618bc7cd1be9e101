/*
 * Expands picture and level files held in memory. For a picture, decode_picture fills the four bit
 * planes that picture_to_pixels then combines into one colour number per pixel. For a level,
 * parse_level_file expands and checks the words and records its progress in the layout, from which
 * level_file_problem words a refusal.
 */
#include "data_tool/picture_level.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "startup/bytes.h"

namespace data_tool {

namespace {

enum { PLANE_STRIDE = 8192, ROW_BYTES = PICTURE_WIDTH / 8 };
constexpr uint16_t rlew_marker = 0xFEFE;

} // namespace

size_t decode_picture(const uint8_t* data, size_t size, uint8_t planes[PICTURE_PLANES_SIZE]) {
    std::memset(planes, 0, PICTURE_PLANES_SIZE);
    ByteReader in(data, size);
    const int32_t stated = in.i32();
    if (in.failed() || stated <= 0) return 0;
    const size_t wanted = static_cast<size_t>(stated);
    size_t produced = 0;
    // Counting goes on past the end of planes while writing stops, so an oversized file cannot
    // overrun the array and the caller still gets the full count.
    auto put = [&](uint8_t v) {
        if (produced < PICTURE_PLANES_SIZE) planes[produced] = v;
        ++produced;
    };
    // A file whose runs end early is decoded as far as it goes.
    while (produced < wanted && in.remaining() >= 2) {
        const uint8_t b = in.u8();
        // A repeat code of 0 gives 3 bytes and 0x7F gives 130; a literal code of 0x80 gives 1 and
        // 0xFF gives 128. A run is not cut at wanted, so the result can exceed the stated length.
        if (b < 0x80) {
            const uint8_t v = in.u8();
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
            // The leftmost pixel is the top bit of its byte: row 1, column 10 is byte 41, bit 5,
            // in each plane.
            const int b = r * ROW_BYTES + c / 8, k = 7 - (c % 8);
            uint8_t colour = 0;
            for (int plane = 0; plane < 4; ++plane)
                colour |= ((planes[plane * PLANE_STRIDE + b] >> k) & 1) << plane;
            pixels[r * PICTURE_WIDTH + c] = colour;
        }
}

LevelFileStatus parse_level_file(const uint8_t* file, size_t size, uint16_t* words, LevelFileLayout& layout) {
    layout = LevelFileLayout{};
    layout.file_size = size;
    if (size < 4) return LEVEL_FILE_NO_LENGTH;
    const uint32_t length = get_u32(file, size, 0);
    layout.declared_bytes = length;
    if (length > LEVEL_BUFFER_BYTES) return LEVEL_FILE_TOO_LONG;
    // The smallest length accepted is 32, so the header words read after the loop are sure to have
    // been expanded.
    if (length / 2 < LEVEL_HEADER_WORDS) return LEVEL_FILE_NO_HEADER;
    // RLEW over little-endian words until length / 2 words have been produced.
    ByteReader in(file + 4, size - 4);
    // A reference, so that an early return leaves the word count so far in layout for the message.
    size_t& n = layout.words;
    while (n < length / 2) {
        if (in.remaining() < 2) return LEVEL_FILE_TRUNCATED;
        const uint16_t word = in.u16();
        if (word != rlew_marker) {
            words[n++] = word;
            continue;
        }
        if (in.remaining() < 4) return LEVEL_FILE_TRUNCATED;
        const uint16_t count = in.u16();
        const uint16_t value = in.u16();
        // The limit is the buffer, not the declared length, so a last run may produce more words
        // than declared. With n at 16380, a count of 4 fits and 5 is refused.
        if (count > LEVEL_BUFFER_WORDS - n) return LEVEL_FILE_RUN_PAST_END;
        for (uint16_t k = 0; k < count; k++)
            words[n++] = value;
    }
    // Both planes must lie inside the buffer.
    layout.width = static_cast<int16_t>(words[0]);
    layout.height = static_cast<int16_t>(words[1]);
    layout.plane_bytes = static_cast<int16_t>(words[7]);
    const int64_t cells = static_cast<int64_t>(layout.width) * layout.height;
    // The plane size is in bytes, info_start in words: 80 x 50 cells with a plane size of 8000 put
    // the info plane at 16 + 4000 = 4016, ending at 8016.
    const int64_t info_start = LEVEL_HEADER_WORDS + layout.plane_bytes / 2;
    if (layout.width < 0 || layout.height < 0 || LEVEL_HEADER_WORDS + cells > LEVEL_BUFFER_WORDS ||
        info_start < 0 || info_start + cells > LEVEL_BUFFER_WORDS)
        return LEVEL_FILE_PLANES_OUTSIDE;
    layout.info_offset = static_cast<size_t>(info_start);
    return LEVEL_FILE_OK;
}

std::string level_file_problem(LevelFileStatus status, const LevelFileLayout& layout) {
    char text[160] = "";
    switch (status) {
    case LEVEL_FILE_OK:
        break;
    case LEVEL_FILE_NO_LENGTH:
        std::snprintf(text, sizeof text, "it is only %zu bytes long.", layout.file_size);
        break;
    case LEVEL_FILE_TOO_LONG:
        std::snprintf(text, sizeof text,
                      "it declares %u bytes of level data, more than the %d bytes of the level buffer.",
                      static_cast<unsigned>(layout.declared_bytes), LEVEL_BUFFER_BYTES);
        break;
    case LEVEL_FILE_NO_HEADER:
        std::snprintf(text, sizeof text, "it declares %u bytes of level data, less than its %d-byte header.",
                      static_cast<unsigned>(layout.declared_bytes), LEVEL_HEADER_WORDS * 2);
        break;
    case LEVEL_FILE_RUN_PAST_END:
        std::snprintf(text, sizeof text, "a run of its data passes the end of the %d-byte level buffer.",
                      LEVEL_BUFFER_BYTES);
        break;
    case LEVEL_FILE_TRUNCATED:
        std::snprintf(text, sizeof text, "its data end after %zu of the %u bytes it declares.",
                      layout.words * 2, static_cast<unsigned>(layout.declared_bytes));
        break;
    case LEVEL_FILE_PLANES_OUTSIDE:
        std::snprintf(text, sizeof text,
                      "its planes (%d x %d cells, plane size %d bytes) do not fit in the level buffer.",
                      layout.width, layout.height, layout.plane_bytes);
        break;
    }
    return text;
}

} // namespace data_tool
