#include "data_tool/picture_level.h"

#include <cstdio>
#include <cstring>

#include "startup/bytes.h"

namespace data_tool {

namespace {

enum { PLANE_STRIDE = 8192, ROW_BYTES = PICTURE_WIDTH / 8 };

// The game's level buffer: header (16 words) and both planes.
enum { LEVEL_BUFFER_BYTES = 32768, LEVEL_BUFFER_WORDS = LEVEL_BUFFER_BYTES / 2, LEVEL_HEADER_WORDS = 16 };
constexpr uint16_t rlew_marker = 0xFEFE;

void refuse(const char* name, const char* format, long a = 0, long b = 0) {
    std::fprintf(stderr, "Error: Level file %s refused: ", name);
    std::fprintf(stderr, format, a, b);
    std::fputc('\n', stderr);
}

} // namespace

size_t decode_picture(const uint8_t* data, size_t size, uint8_t planes[PICTURE_PLANES_SIZE]) {
    std::memset(planes, 0, PICTURE_PLANES_SIZE);
    ByteReader in(data, size);
    const int32_t stated = in.i32();
    if (in.failed() || stated <= 0) return 0;
    const size_t wanted = static_cast<size_t>(stated);
    size_t produced = 0;
    auto put = [&](uint8_t v) {
        if (produced < PICTURE_PLANES_SIZE) planes[produced] = v;
        ++produced;
    };
    // A file whose runs end early is decoded as far as it goes.
    while (produced < wanted && in.remaining() >= 2) {
        const uint8_t b = in.u8();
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
            const int b = r * ROW_BYTES + c / 8, k = 7 - (c % 8);
            uint8_t colour = 0;
            for (int plane = 0; plane < 4; ++plane)
                colour |= ((planes[plane * PLANE_STRIDE + b] >> k) & 1) << plane;
            pixels[r * PICTURE_WIDTH + c] = colour;
        }
}

bool read_level(const uint8_t* file, size_t size, const char* name, LevelMap& map) {
    if (size < 4) {
        refuse(name, "it is only %ld bytes long.", static_cast<long>(size));
        return false;
    }
    const uint32_t length = get_u32(file, size, 0);
    if (length > LEVEL_BUFFER_BYTES) {
        refuse(name, "it declares %ld bytes of level data, more than the %ld bytes of the level buffer.",
               static_cast<long>(length), LEVEL_BUFFER_BYTES);
        return false;
    }
    if (length / 2 < LEVEL_HEADER_WORDS) {
        refuse(name, "it declares %ld bytes of level data, less than its %ld-byte header.",
               static_cast<long>(length), LEVEL_HEADER_WORDS * 2);
        return false;
    }
    // RLEW over little-endian words until length / 2 words have been produced.
    std::vector<uint16_t> words;
    ByteReader in(file + 4, size - 4);
    while (words.size() < length / 2) {
        if (in.remaining() < 2) break;
        const uint16_t word = in.u16();
        if (word != rlew_marker) {
            words.push_back(word);
            continue;
        }
        if (in.remaining() < 4) break;
        const uint16_t count = in.u16();
        const uint16_t value = in.u16();
        if (count > LEVEL_BUFFER_WORDS - words.size()) {
            refuse(name, "a run of its data passes the end of the %ld-byte level buffer.",
                   LEVEL_BUFFER_BYTES);
            return false;
        }
        words.insert(words.end(), count, value);
    }
    if (words.size() < length / 2) {
        refuse(name, "its data end after %ld of the %ld bytes it declares.",
               static_cast<long>(words.size() * 2), static_cast<long>(length));
        return false;
    }
    const int16_t w = static_cast<int16_t>(words[0]);
    const int16_t h = static_cast<int16_t>(words[1]);
    const int16_t plane_bytes = static_cast<int16_t>(words[7]);
    const int64_t cells = static_cast<int64_t>(w) * h;
    const int64_t info_start = LEVEL_HEADER_WORDS + plane_bytes / 2;
    if (w < 0 || h < 0 || LEVEL_HEADER_WORDS + cells > LEVEL_BUFFER_WORDS || info_start < 0 ||
        info_start + cells > LEVEL_BUFFER_WORDS) {
        std::fprintf(
            stderr,
            "Error: Level file %s refused: its planes (%d x %d cells, plane size %d bytes) do not fit "
            "in the level buffer.\n",
            name, w, h, plane_bytes);
        return false;
    }
    // Cells past the expanded data read as 0, as in the game's zero-filled buffer.
    words.resize(LEVEL_BUFFER_WORDS, 0);
    map.width = w;
    map.height = h;
    map.tiles.assign(words.begin() + LEVEL_HEADER_WORDS, words.begin() + LEVEL_HEADER_WORDS + cells);
    map.info.assign(words.begin() + info_start, words.begin() + info_start + cells);
    return true;
}

} // namespace data_tool
