/*
 * Builds a PNG in memory from packed 8-bit pixels, without compressing them. The two public
 * functions differ only in the channel count they pass to encode_png. That function checks the
 * size, puts a filter byte before each row, wraps the rows in a zlib stream and writes the
 * signature and chunks in the order PNG requires. An empty vector means the input was refused.
 */
#include "episode_data/png_format.h"

#include <cstring>

namespace {

// Bitwise CRC-32 (no table: the formats layer keeps no state, and pictures are small).
uint32_t crc32_of(const uint8_t* p, size_t n) {
    // PNG's CRC starts with all bits set, takes each byte lowest bit first and is inverted at the
    // end; the constant is the polynomial in that reversed bit order.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void put_chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    put_be32(out, uint32_t(data.size()));
    // Taken after the length is written, because the CRC covers the type and the data but not the
    // length. For the empty IEND chunk it covers just the four type letters.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, crc32_of(out.data() + start, out.size() - start));
}

// channels 3: RGB (colour type 2), 4: RGBA (colour type 6).
std::vector<uint8_t> encode_png(const uint8_t* pixels, size_t size, int width, int height, int channels) {
    // Bounded so that the raw data stays well inside one 31-bit chunk length.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return {};
    const uint64_t row = uint64_t(width) * uint64_t(channels);
    // Each row gains one filter byte: 320 x 200 in RGB makes 961 x 200 = 192200 bytes.
    const uint64_t raw_size = (row + 1) * uint64_t(height);
    if (!pixels || size < row * uint64_t(height) || raw_size > 0x40000000u) return {};

    // Filter byte 0 (none) before every row.
    std::vector<uint8_t> raw(static_cast<size_t>(raw_size));
    for (int y = 0; y < height; ++y) {
        uint8_t* dst = raw.data() + size_t(y) * size_t(row + 1);
        dst[0] = 0;
        std::memcpy(dst + 1, pixels + size_t(y) * size_t(row), size_t(row));
    }

    // zlib stream: header, stored blocks of at most 65535 bytes, Adler-32.
    std::vector<uint8_t> z;
    // Each stored block adds 5 bytes; the 16 spare ones cover the 2-byte header, a last partial
    // block and the 4-byte checksum.
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    do {
        // A stored block's length has 16 bits, hence the limit. 192200 bytes become blocks of
        // 65535, 65535 and 61130, and only the last carries the final flag.
        const size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Deflate wants the length low byte first, followed by its complement, unlike PNG's
        // big-endian numbers.
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 runs over the raw rows with their filter bytes, not over the block headers, and is
    // stored big-endian.
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, uint32_t(width));
    put_be32(ihdr, uint32_t(height));
    // 8 bits, RGB or RGBA, deflate, standard filters, no interlace
    ihdr.insert(ihdr.end(), {8, uint8_t(channels == 4 ? 6 : 2), 0, 0, 0});
    put_chunk(out, "IHDR", ihdr);
    put_chunk(out, "IDAT", z);
    put_chunk(out, "IEND", {});
    return out;
}

} // namespace

std::vector<uint8_t> encode_png_rgb(const uint8_t* rgb, size_t rgb_size, int width, int height) {
    return encode_png(rgb, rgb_size, width, height, 3);
}

std::vector<uint8_t> encode_png_rgba(const uint8_t* rgba, size_t rgba_size, int width, int height) {
    return encode_png(rgba, rgba_size, width, height, 4);
}
