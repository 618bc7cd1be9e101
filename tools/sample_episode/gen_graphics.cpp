// Encodes the sample art into the graphics files: EGA bit planes, the EGAHEAD header and
// tables, and the LZW compression. This compressor shares no code with the engine's
// decompressor, so a fault in either shows up as a mismatch in the tests.
#include <cstdio>
#include <unordered_map>

#include "sample_episode/gen_graphics.h"
#include "sample_episode/parts.h"
#include "startup/bytes.h"
#include "startup/episodes.h"

namespace {

// Writes codes most significant bit first.
class BitWriter {
public:
    // Only the low width bits of code are written, so a code too large for the width loses its top
    // bits. The 9-bit code 256 goes out as 1 followed by eight zeros, filling one byte and leaving
    // one bit pending.
    void put(uint32_t code, int width) {
        for (int i = width - 1; i >= 0; --i) {
            acc_ = static_cast<uint8_t>((acc_ << 1) | ((code >> i) & 1));
            if (++count_ == 8) flush_byte();
        }
    }
    // Pads the last byte with zero bits; the loop ends because the eighth bit makes flush_byte set
    // count_ back to 0. On a byte boundary nothing is added.
    std::vector<uint8_t> finish() {
        while (count_ != 0)
            put(0, 1);
        return bytes_;
    }

private:
    void flush_byte() {
        bytes_.push_back(acc_);
        acc_ = 0;
        count_ = 0;
    }
    std::vector<uint8_t> bytes_;
    uint8_t acc_ = 0;
    int count_ = 0;
};

// Pixels (colour numbers, bit k from plane k) into plane_count planes at byte offset at.
void put_planes(const uint8_t* pixels, size_t bytes_per_plane, std::vector<uint8_t>& planes,
                size_t plane_size, int plane_count, size_t at) {
    // The leftmost of eight pixels lands in bit 7. A pixel of colour 5 sets its bit in planes 0
    // and 2. The caller must have sized planes already, and at + bytes_per_plane must stay within
    // plane_size, or the bytes run into the next plane.
    for (size_t i = 0; i < bytes_per_plane; ++i)
        for (int k = 0; k < plane_count; ++k) {
            uint8_t b = 0;
            for (int bit = 0; bit < 8; ++bit)
                b = static_cast<uint8_t>((b << 1) | ((pixels[i * 8 + bit] >> k) & 1));
            planes[k * plane_size + at + i] = b;
        }
}

// Fills exactly n bytes: a shorter name is padded with zeros, a longer one is cut, and one of n or
// more characters has no terminating zero.
void put_name(ByteWriter& w, const std::string& name, size_t n) {
    for (size_t i = 0; i < n; ++i)
        w.u8(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
}

bool write_file(const std::string& path, const std::vector<uint8_t>& data, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot create " + path;
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // because buffered data may fail to reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

} // namespace

// Greedy LZW after a header of size and maxbits. The four bytes "AAAA" give the codes 65, 258, 65
// and the end code 256: 258 ("AA") is added when the first 65 goes out and used at once, so a
// reader must cope with a code it is just about to define.
std::vector<uint8_t> lzw_compress(const std::vector<uint8_t>& data, int maxbits) {
    ByteWriter out;
    out.u32(static_cast<uint32_t>(data.size()));
    out.u16(static_cast<uint16_t>(maxbits));
    BitWriter bits;

    const uint32_t table_size = 1u << maxbits;
    std::unordered_map<uint32_t, uint32_t> dict; // (prefix code << 8 | byte) -> code
    std::vector<uint8_t> length(table_size, 0);
    for (int i = 0; i < 256; ++i)
        length[i] = 1;
    const int max_match = 69; // an entry made from a match is one longer, and entries stay within 70

    // The reader's code width: it grows when the reader's next entry reaches 2^width - 1, and
    // the reader stops adding once its dictionary is full.
    uint32_t reader_next = 258, limit = 511, new_code = 258;
    int width = 9;
    bool first = true, reader_adding = true;
    auto emit = [&](uint32_t code) {
        bits.put(code, width);
        if (first) {
            first = false;
            return;
        }
        if (!reader_adding) return;
        if (++reader_next >= limit) {
            if (width < maxbits) {
                ++width;
                limit = (1u << width) - 1;
            } else if (reader_next >= table_size) {
                reader_adding = false;
            }
        }
    };

    // The main loop starts from data[0], so empty input has to leave here. Its two 9-bit end codes
    // are padded to three bytes.
    if (data.empty()) {
        emit(256);
        emit(256);
        std::vector<uint8_t> b = bits.finish();
        out.bytes(b.data(), b.size());
        return out.data;
    }
    uint32_t w = data[0];
    for (size_t i = 1; i < data.size(); ++i) {
        uint8_t c = data[i];
        uint32_t key = (w << 8) | c;
        auto found = dict.find(key);
        // A string of 70 bytes is found but not taken. The code below then emits w, and emplace
        // keeps the old entry while new_code still advances, which keeps the numbering in step
        // with a reader that adds an entry for every code.
        if (found != dict.end() && length[found->second] <= max_match) {
            w = found->second;
            continue;
        }
        emit(w);
        // Once the table is full it stays as it is: matching goes on with the entries already
        // there, and the dictionary is never reset.
        if (new_code < table_size) {
            dict.emplace(key, new_code);
            length[new_code] = static_cast<uint8_t>(length[w] + 1);
            ++new_code;
        }
        w = c;
    }
    emit(w);
    emit(256);
    std::vector<uint8_t> b = bits.finish();
    out.bytes(b.data(), b.size());
    return out.data;
}

// Moves the sprite right by 2 * k pixels; widths are in bytes of eight pixels. Copies 1 to 3 are a
// byte wider to hold the overhang: a 2-byte sprite with k = 3 becomes 24 pixels wide and occupies
// columns 6 to 21. Uncovered pixels hold 0x10, which is colour 0 with only the mask plane's bit
// set.
std::vector<uint8_t> shifted_sprite(const SampleArt::Sprite& s, int k, int& width_out) {
    int w = s.width * 8;
    width_out = k == 0 ? s.width : s.width + 1;
    int nw = width_out * 8, shift = 2 * k;
    std::vector<uint8_t> out(static_cast<size_t>(nw) * s.height, 0x10);
    for (int r = 0; r < s.height; ++r)
        for (int x = 0; x < w; ++x)
            out[r * nw + x + shift] = s.pixels[r * w + x];
    return out;
}

SampleGraphicsFiles encode_sample_graphics(const SampleArt& art, bool compressed) {
    const uint16_t char_count = static_cast<uint16_t>(art.font.size() / 64);
    const uint16_t tile_count = static_cast<uint16_t>(art.tiles.size() / 256);

    // Latch planes: the font, the tiles, then the bitmap area.
    const uint32_t char_offset = 0, tile_offset = char_count * 8u,
                   bitmap_offset = tile_offset + tile_count * 32u;
    // Bitmap positions count from the start of the bitmap area, not of the plane; the header gives
    // bitmap_offset separately.
    std::vector<uint32_t> bitmap_at;
    uint32_t area = 0;
    for (const SampleArt::Bitmap& b : art.bitmaps) {
        bitmap_at.push_back(area);
        area += static_cast<uint32_t>(b.width * b.height);
    }
    const uint32_t latch_plane = bitmap_offset + area;
    std::vector<uint8_t> latch(4 * static_cast<size_t>(latch_plane), 0);
    put_planes(art.font.data(), char_count * 8u, latch, latch_plane, 4, char_offset);
    put_planes(art.tiles.data(), tile_count * 32u, latch, latch_plane, 4, tile_offset);
    for (size_t i = 0; i < art.bitmaps.size(); ++i) {
        const SampleArt::Bitmap& b = art.bitmaps[i];
        put_planes(b.pixels.data(), static_cast<size_t>(b.width) * b.height, latch, latch_plane, 4,
                   bitmap_offset + bitmap_at[i]);
    }

    // Sprite planes: the four shifted copies of every sprite, each starting on a 16-byte
    // boundary (location x 16), with the mask as the fifth plane.
    struct Copy {
        int width, height;
        uint32_t start;
        std::vector<uint8_t> pixels;
    };
    std::vector<Copy> copies;
    uint32_t sprite_plane = 0;
    for (const SampleArt::Sprite& s : art.sprites)
        for (int k = 0; k < 4; ++k) {
            Copy c;
            // This call also sets c.width, which the size below needs.
            c.pixels = shifted_sprite(s, k, c.width);
            c.height = s.height;
            c.start = sprite_plane;
            // Rounds up to a multiple of 16: 3 bytes by 15 rows is 45, which takes 48.
            sprite_plane += static_cast<uint32_t>((c.width * c.height + 15) / 16 * 16);
            copies.push_back(std::move(c));
        }
    std::vector<uint8_t> sprites(5 * static_cast<size_t>(sprite_plane), 0);
    for (const Copy& c : copies)
        put_planes(c.pixels.data(), static_cast<size_t>(c.width) * c.height, sprites, sprite_plane, 5,
                   c.start);

    ByteWriter head;
    // The fixed header is 48 bytes: four 32-bit values, five pairs of a 16-bit count and a 32-bit
    // offset, and the final 16-bit word. Each bitmap record takes 16 bytes, so a field added to
    // either moves the tables behind it.
    const uint32_t bitmap_table = 48,
                   sprite_table = bitmap_table + 16 * static_cast<uint32_t>(art.bitmaps.size());
    head.u32(latch_plane);
    head.u32(sprite_plane);
    head.u32(bitmap_table);
    head.u32(sprite_table);
    head.u16(char_count);
    head.u32(char_offset);
    head.u16(0); // 32x32 tiles: none
    head.u32(0);
    head.u16(tile_count);
    head.u32(tile_offset);
    head.u16(static_cast<uint16_t>(art.bitmaps.size()));
    head.u32(bitmap_offset);
    // Counts sprites, not copies: the table below holds four records for each.
    head.u16(static_cast<uint16_t>(art.sprites.size()));
    head.u32(0); // sprite area at the start of each sprite plane
    head.u16(compressed ? 3 : 0);
    for (size_t i = 0; i < art.bitmaps.size(); ++i) {
        const SampleArt::Bitmap& b = art.bitmaps[i];
        head.u16(static_cast<uint16_t>(b.width));
        head.u16(static_cast<uint16_t>(b.height));
        head.u32(bitmap_at[i]);
        put_name(head, b.name, 8);
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        // Copies were pushed four to a sprite, in shift order, so i / 4 finds the sprite.
        const SampleArt::Sprite& s = art.sprites[i / 4];
        const Copy& c = copies[i];
        head.u16(static_cast<uint16_t>(c.width));
        head.u16(static_cast<uint16_t>(c.height));
        head.u16(static_cast<uint16_t>(c.start & 15)); // offset
        // Being 16 bits wide, the location reaches only sprite planes of up to 1 MB.
        head.u16(static_cast<uint16_t>(c.start >> 4)); // location
        head.u16(s.box_left);
        head.u16(s.box_top);
        head.u16(s.box_right);
        head.u16(s.box_bottom);
        put_name(head, s.name, 12);
        head.u32(0);
    }

    SampleGraphicsFiles files;
    files.head = head.data;
    files.latch = compressed ? lzw_compress(latch) : latch;
    files.sprites = compressed ? lzw_compress(sprites) : sprites;
    return files;
}

bool write_sample_graphics(int episode, const std::string& dir, bool compressed, std::string& error,
                           bool labels) {
    if (episode < EPISODE_1 || episode > EPISODE_3) {
        error = "no such episode";
        return false;
    }
    const SampleGraphicsFiles files = encode_sample_graphics(sample_art(episode, labels), compressed);
    const std::string ext = std::string(".LM") + static_cast<char>('1' + episode);
    // Stops at the first file that fails, with its reason in error; files written before it
    // remain.
    return write_file(dir + "/EGAHEAD" + ext, files.head, error) &&
           write_file(dir + "/EGALATCH" + ext, files.latch, error) &&
           write_file(dir + "/EGASPRIT" + ext, files.sprites, error);
}
