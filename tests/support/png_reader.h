// An independent reader for the PNG files the program writes, for the tests: checks the
// signature, every chunk's CRC, the header and the zlib stream of stored blocks.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_png {

// Each byte is widened to 32 bits before shifting, so a first byte of 0x80 or more can't overflow
// a signed int. The caller must already know that four bytes are readable at p.
inline uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Works bit by bit without a table: 0u - (c & 1) is all ones when the low bit is set and zero
// otherwise, so the polynomial is applied without a branch.
inline uint32_t reference_crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Returns the RGB (or with channels 4, RGBA) rows.
inline bool decode_png(const std::vector<uint8_t>& f, int& w, int& h, std::vector<uint8_t>& rgb,
                       std::string& why, int channels = 3) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size() < 8 || std::memcmp(f.data(), sig, 8) != 0) return why = "signature", false;
    std::vector<uint8_t> z;
    bool header = false, end = false;
    for (size_t pos = 8; pos < f.size();) {
        if (f.size() - pos < 12) return why = "truncated chunk", false;
        const uint32_t len = be32(&f[pos]);
        // The 12 bytes are the length, type and CRC fields. Subtracting them from what remains,
        // which the check above has made possible, avoids an addition that a huge length could
        // wrap.
        if (f.size() - pos - 12 < len) return why = "chunk length", false;
        const std::string type(reinterpret_cast<const char*>(&f[pos + 4]), 4);
        // The CRC covers the type and the data but not the length field, hence len + 4 bytes from
        // the type on.
        if (reference_crc(&f[pos + 4], len + 4) != be32(&f[pos + 8 + len]))
            return why = "crc of " + type, false;
        const uint8_t* d = &f[pos + 8];
        if (type == "IHDR") {
            // The length is tested first, so the later bytes are read only from a full header.
            // Accepted are 8 bits per sample, colour type 6 (RGBA) or 2 (RGB), and no interlacing.
            if (len != 13 || d[8] != 8 || d[9] != (channels == 4 ? 6 : 2) || d[10] || d[11] || d[12])
                return why = "IHDR", false;
            w = int(be32(d));
            h = int(be32(d + 4));
            header = true;
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so their data is joined
            // before it is parsed.
            z.insert(z.end(), d, d + len);
        } else if (type == "IEND") {
            end = true;
        }
        pos += 12 + len;
    }
    if (!header || !end) return why = "missing IHDR or IEND", false;
    // The two header bytes, read as a big-endian number, must divide by 31: 0x78 0x01 is 30721 =
    // 31 * 991.
    if (z.size() < 6 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[0] & 15) != 8) return why = "zlib header", false;
    std::vector<uint8_t> raw;
    size_t p = 2;
    for (bool last = false; !last;) {
        if (z.size() - p < 5) return why = "block header", false;
        last = z[p] & 1;
        if ((z[p] >> 1) != 0) return why = "not a stored block", false;
        const unsigned n = z[p + 1] | z[p + 2] << 8, nn = z[p + 3] | z[p + 4] << 8;
        // The second length is the complement of the first, so 5 is stored with 0xFFFA. The size
        // test also keeps p within z, which the unsigned subtractions rely on.
        if ((n ^ nn) != 0xFFFF || z.size() - p - 5 < n) return why = "stored length", false;
        raw.insert(raw.end(), &z[p + 5], &z[p + 5] + n);
        p += 5 + n;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw)
        a = (a + v) % 65521, b = (b + a) % 65521;
    // Exactly the four checksum bytes may follow the last block; trailing data is refused as well.
    if (z.size() - p != 4 || be32(&z[p]) != ((b << 16) | a)) return why = "adler", false;
    const size_t row = size_t(w) * size_t(channels);
    // Every row is preceded by a filter byte: an RGB picture 2 pixels wide takes 7 bytes per row.
    // Only filter 0 passes below, so rows can be copied unchanged.
    if (raw.size() != (row + 1) * size_t(h)) return why = "data size", false;
    rgb.clear();
    for (int y = 0; y < h; ++y) {
        if (raw[size_t(y) * (row + 1)] != 0) return why = "filter", false;
        rgb.insert(rgb.end(), &raw[size_t(y) * (row + 1) + 1], &raw[size_t(y) * (row + 1) + 1] + row);
    }
    return true;
}

} // namespace test_png
