// The episode's graphics files: the EGAHEAD header and tables, the EGALATCH font, tiles and
// bitmaps and the EGASPRIT sprites, all EGA bit planes that are decoded once into one byte per
// pixel, and the LZW variant that may compress the latch and sprite files. No display here: the
// engine and the data tool both read the files through read_graphics_files.
#include "episode_data/graphics_format.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "startup/bytes.h"

namespace {

// The DOS game held all of this in 640 KB; a buffer beyond this size can only come from a
// damaged header, and refusing it keeps a bad file from exhausting memory.
constexpr uint64_t max_buffer_bytes = 64u << 20;

// ---- LZW ----

enum { LZ_END_A = 256, LZ_END_B = 257, LZ_FIRST_ENTRY = 258, LZ_MAX_STRING = 70, LZ_ENTRY_BYTES = 72 };

struct LzEntry {
    uint8_t length;
    uint8_t bytes[LZ_ENTRY_BYTES];
};

// Codes packed most significant bit first, bytes consumed from bit 7 down to bit 0.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool read(int width, uint32_t& code) {
        if (static_cast<uint64_t>(size_) * 8 - bit_ < static_cast<uint64_t>(width)) return false;
        code = 0;
        for (int i = 0; i < width; ++i, ++bit_)
            code = (code << 1) | ((data_[bit_ >> 3] >> (7 - (bit_ & 7))) & 1);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    uint64_t bit_ = 0;
};

// ---- Bit planes ----

// Decodes bytes_per_plane bytes from offset at of each plane into 8 pixels per byte; plane k
// contributes bit k of every pixel (plane 4, the sprite mask, gives bit 4).
void decode_planes(const uint8_t* planes, size_t plane_size, int plane_count, size_t at,
                   size_t bytes_per_plane, uint8_t* out) {
    for (size_t i = 0; i < bytes_per_plane; ++i) {
        uint8_t* px = out + i * 8;
        std::memset(px, 0, 8);
        for (int k = 0; k < plane_count; ++k) {
            uint8_t b = planes[k * plane_size + at + i];
            for (int bit = 0; bit < 8; ++bit)
                px[bit] |= ((b >> (7 - bit)) & 1) << k;
        }
    }
}

size_t sprite_data_start(const GraphicsHeader& h, const SpriteEntry& e) {
    return static_cast<size_t>(e.location) * 16 + e.offset + h.sprite_offset;
}

void set_name(char* out, size_t n, const uint8_t* in) { std::memcpy(out, in, n); }

// ---- Files ----

std::string file_name(const char* base, const char* ext) { return std::string(base) + "." + ext; }

// Reads count planes of plane_size bytes, plain or compressed, from the open file. A note (in
// note) is something wrong that reading went on past.
bool read_planes(FILE* f, bool compressed, size_t plane_size, int count, std::vector<uint8_t>& planes,
                 std::string& what, std::string& note) {
    uint64_t total = static_cast<uint64_t>(plane_size) * count;
    if (total > max_buffer_bytes) {
        what = "EGAHEAD gives its bit planes an impossible size.";
        return false;
    }
    planes.assign(static_cast<size_t>(total), 0);
    if (compressed) {
        LzStatus status = LZ_OK;
        lz_decompress(f, planes.data(), planes.size(), &status);
        switch (status) {
        case LZ_OK:
        case LZ_STRING_TOO_LONG: // the DOS game went on with what it had decompressed
            return true;
        case LZ_PAST_DESTINATION:
            note = "its compressed data expand past its " + std::to_string(planes.size()) +
                   " bytes of bit planes; what fits is kept.";
            return true;
        default:
            what = "its compressed data are damaged.";
            return false;
        }
    }
    size_t got = planes.empty() ? 0 : std::fread(planes.data(), 1, planes.size(), f);
    if (got < planes.size()) {
        what = "it is shorter than EGAHEAD says (" + std::to_string(got) + " of " +
               std::to_string(planes.size()) + " bytes).";
        return false;
    }
    return true;
}

} // namespace

int lz_decompress_bytes(const uint8_t* data, size_t size, uint8_t* destination, size_t capacity,
                        size_t* produced, LzStatus* status) {
    size_t out = 0;
    if (produced) *produced = 0;
    LzStatus local_status;
    LzStatus& why = status ? *status : local_status;
    why = LZ_OK;
    ByteReader header(data, size);
    header.u32(); // the decompressed length, not used
    uint16_t maxbits = header.u16();
    if (header.failed()) {
        std::fprintf(stderr, "lz_decompress(): the data end before the end code\n");
        why = LZ_TRUNCATED;
        return 1;
    }
    BitReader bits(data + 6, size - 6);

    // The dictionary has entries 0..2^maxbits; only as many as the codes in the data can
    // define are kept in memory, the rest are empty anyway.
    uint64_t dictionary = maxbits < 32 ? (uint64_t{1} << maxbits) + 1 : 0;
    uint64_t needed = std::min<uint64_t>(dictionary, LZ_FIRST_ENTRY + (size - 6) * 8 / 9 + 1);
    // A damaged maxbits below 8 gives a dictionary smaller than its 256 single bytes: those are
    // still kept in memory, but only codes inside the dictionary are accepted.
    uint64_t stored = std::max<uint64_t>(needed, LZ_FIRST_ENTRY);
    LzEntry* dict = dictionary ? static_cast<LzEntry*>(std::calloc(stored, sizeof(LzEntry))) : nullptr;
    if (!dict) {
        std::fprintf(stderr, "lz_decompress(): unable to allocate memory for dictionary!\n");
        why = LZ_NO_DICTIONARY;
        return 1;
    }
    for (int i = 0; i < 256; ++i) {
        dict[i].length = 1;
        dict[i].bytes[0] = static_cast<uint8_t>(i);
    }
    static const LzEntry empty_entry = {};
    auto entry = [&](uint32_t code) -> const LzEntry& { return code < stored ? dict[code] : empty_entry; };

    int result = 0;
    auto fail = [&](LzStatus reason, const char* format, uint64_t value) {
        std::fprintf(stderr, format, static_cast<unsigned long long>(value));
        why = reason;
        result = 1;
    };
    auto emit = [&](uint32_t code) {
        const LzEntry& e = entry(code);
        if (e.length > capacity - out) {
            // What fits is kept; nothing is written past the destination.
            if (capacity > out) std::memcpy(destination + out, e.bytes, capacity - out);
            out = capacity;
            fail(LZ_PAST_DESTINATION,
                 "lz_decompress(): the data expand past the end of the %llu-byte buffer\n", capacity);
            return false;
        }
        if (e.length) std::memcpy(destination + out, e.bytes, e.length);
        out += e.length;
        return true;
    };

    uint32_t prev = 0, code = 0;
    if (!bits.read(9, prev)) {
        fail(LZ_TRUNCATED, "lz_decompress(): the data end before the end code\n", 0);
    } else if (prev >= dictionary) {
        fail(LZ_BAD_CODE, "lz_decompress(): code %llu lies outside the dictionary\n", prev);
    } else if (emit(prev)) {
        uint64_t next = LZ_FIRST_ENTRY, limit = 511;
        int width = 9;
        bool adding = true;
        for (;;) {
            if (!bits.read(width, code)) {
                fail(LZ_TRUNCATED, "lz_decompress(): the data end before the end code\n", 0);
                break;
            }
            if (code == LZ_END_A || code == LZ_END_B) break;
            if (code >= dictionary) {
                fail(LZ_BAD_CODE, "lz_decompress(): code %llu lies outside the dictionary\n", code);
                break;
            }
            if (adding && next < needed) {
                const LzEntry& p = entry(prev);
                const LzEntry& c = entry(code);
                int length = p.length + 1;
                if (length > LZ_MAX_STRING) {
                    std::fprintf(stderr,
                                 "lz_decompress(): lzdict[%d]->stringlen is too long...max length is %d\n",
                                 static_cast<int>(next), LZ_ENTRY_BYTES);
                    why = LZ_STRING_TOO_LONG;
                    result = 1;
                    break;
                }
                // A code equal to next names the entry being defined: prev's string plus its
                // own first byte.
                uint8_t last = c.length ? c.bytes[0] : p.bytes[0];
                LzEntry& n = dict[next];
                std::memcpy(n.bytes, p.bytes, p.length);
                n.bytes[p.length] = last;
                n.length = static_cast<uint8_t>(length);
            }
            if (adding) {
                ++next;
                if (next >= limit) {
                    if (width < maxbits) {
                        ++width;
                        limit = (uint64_t{1} << width) - 1;
                    } else if (next >= (uint64_t{1} << maxbits)) {
                        adding = false; // the dictionary is frozen; there is no reset code
                    }
                }
            }
            if (!emit(code)) break;
            prev = code;
        }
    }
    std::free(dict);
    if (produced) *produced = out;
    return result;
}

int lz_decompress(FILE* file, uint8_t* destination, size_t capacity, LzStatus* status) {
    std::vector<uint8_t> data;
    if (!read_whole_file(file, data, max_buffer_bytes)) {
        std::fprintf(stderr, errno == EFBIG ? "lz_decompress(): the file is too large\n"
                                            : "lz_decompress(): the file cannot be read\n");
        if (status) *status = LZ_UNREADABLE;
        return 1;
    }
    return lz_decompress_bytes(data.data(), data.size(), destination, capacity, nullptr, status);
}

bool parse_graphics_header(const uint8_t* data, size_t size, DecodedGraphics& g, std::string& what) {
    ByteReader in(data, size);
    GraphicsHeader& h = g.header;
    h.latch_plane_size = in.u32();
    h.sprite_plane_size = in.u32();
    h.bitmap_table_offset = in.u32();
    h.sprite_table_offset = in.u32();
    h.char_count = in.u16();
    h.char_offset = in.u32();
    h.tile32_count = in.u16();
    h.tile32_offset = in.u32();
    h.tile_count = in.u16();
    h.tile_offset = in.u32();
    h.bitmap_count = in.u16();
    h.bitmap_offset = in.u32();
    h.sprite_count = in.u16();
    h.sprite_offset = in.u32();
    h.compression = in.u16();
    if (in.failed()) {
        what = "the header is cut short.";
        return false;
    }

    g.bitmap_table.clear();
    if (!in.seek(h.bitmap_table_offset) ||
        in.remaining() < static_cast<size_t>(h.bitmap_count) * BITMAP_ENTRY_SIZE) {
        what = "its bitmap table lies past the end of the file.";
        return false;
    }
    for (int i = 0; i < h.bitmap_count; ++i) {
        BitmapEntry e;
        e.width = in.u16();
        e.height = in.u16();
        e.offset = in.u32();
        uint8_t name[8] = {};
        in.bytes(name, sizeof name);
        set_name(e.name, sizeof e.name, name);
        g.bitmap_table.push_back(e);
    }

    g.sprite_table.clear();
    if (!in.seek(h.sprite_table_offset) ||
        in.remaining() < static_cast<size_t>(h.sprite_count) * 4 * SPRITE_ENTRY_SIZE) {
        what = "its sprite table lies past the end of the file.";
        return false;
    }
    for (int i = 0; i < 4 * h.sprite_count; ++i) {
        SpriteEntry e = {};
        e.width = in.u16();
        e.height = in.u16();
        e.offset = in.u16();
        e.location = in.u16();
        e.box_left = in.u16();
        e.box_top = in.u16();
        e.box_right = in.u16();
        e.box_bottom = in.u16();
        uint8_t name[12] = {};
        in.bytes(name, sizeof name);
        set_name(e.name, sizeof e.name, name);
        in.bytes(e.unused, sizeof e.unused);
        g.sprite_table.push_back(e);
    }

    // Every picture must lie inside its bit planes, and the decoded blocks must be of a size a
    // real file could describe.
    // A tile count above the episode's tile tables is accepted: the tiles past the tables have
    // no properties and are drawn as the game draws them.
    const uint64_t latch = h.latch_plane_size, sprite = h.sprite_plane_size;
    if (uint64_t{h.char_offset} + uint64_t{h.char_count} * 8 > latch) {
        what = "its font lies past the end of the latch planes.";
        return false;
    }
    if (uint64_t{h.tile_offset} + uint64_t{h.tile_count} * 32 > latch) {
        what = "its tiles lie past the end of the latch planes.";
        return false;
    }
    uint64_t bitmap_bytes = 0, sprite_bytes = 0;
    for (size_t i = 0; i < g.bitmap_table.size(); ++i) {
        const BitmapEntry& e = g.bitmap_table[i];
        uint64_t n = uint64_t{e.width} * e.height;
        if (uint64_t{h.bitmap_offset} + e.offset + n > latch) {
            what = "bitmap " + std::to_string(i) + " lies past the end of the latch planes.";
            return false;
        }
        bitmap_bytes += n * 8;
    }
    for (size_t i = 0; i < g.sprite_table.size(); i += 4) {
        const SpriteEntry& e = g.sprite_table[i];
        uint64_t n = uint64_t{e.width} * e.height;
        if (sprite_data_start(h, e) + n > sprite) {
            what = "sprite " + std::to_string(i / 4) + " lies past the end of the sprite planes.";
            return false;
        }
        sprite_bytes += n * 8;
    }
    if (latch * 4 > max_buffer_bytes || sprite * 5 > max_buffer_bytes || bitmap_bytes > max_buffer_bytes ||
        sprite_bytes > max_buffer_bytes) {
        what = "it describes more picture data than the game could ever hold.";
        return false;
    }
    g.char_count = h.char_count;
    g.tile_count = h.tile_count;
    g.bitmap_count = h.bitmap_count;
    g.sprite_count = h.sprite_count;
    return true;
}

void decode_latch(const uint8_t* planes, DecodedGraphics& g) {
    const GraphicsHeader& h = g.header;
    const size_t plane = h.latch_plane_size;
    size_t total = 0;
    g.bitmap_start.clear();
    for (const BitmapEntry& e : g.bitmap_table) {
        g.bitmap_start.push_back(static_cast<uint32_t>(total));
        total += static_cast<size_t>(e.width) * 8 * e.height;
    }
    g.bitmaps.assign(total, 0);
    for (size_t i = 0; i < g.bitmap_table.size(); ++i) {
        const BitmapEntry& e = g.bitmap_table[i];
        decode_planes(planes, plane, 4, h.bitmap_offset + e.offset, static_cast<size_t>(e.width) * e.height,
                      g.bitmaps.data() + g.bitmap_start[i]);
    }
    g.font.assign(static_cast<size_t>(h.char_count) * 64, 0);
    decode_planes(planes, plane, 4, h.char_offset, static_cast<size_t>(h.char_count) * 8, g.font.data());
    // One spare zero tile after the last, so that the mask of a masked last tile is read
    // inside the block (it draws the tile opaque).
    g.tiles.assign((static_cast<size_t>(h.tile_count) + 1) * 256, 0);
    decode_planes(planes, plane, 4, h.tile_offset, static_cast<size_t>(h.tile_count) * 32, g.tiles.data());
}

void decode_sprites(const uint8_t* planes, DecodedGraphics& g) {
    const GraphicsHeader& h = g.header;
    size_t total = 0;
    g.sprite_start.clear();
    for (size_t i = 0; i < g.sprite_table.size(); i += 4) {
        const SpriteEntry& e = g.sprite_table[i];
        g.sprite_start.push_back(static_cast<uint32_t>(total));
        total += static_cast<size_t>(e.width) * 8 * e.height;
    }
    g.sprites.assign(total, 0);
    for (size_t i = 0; i < g.sprite_table.size(); i += 4) {
        const SpriteEntry& e = g.sprite_table[i];
        decode_planes(planes, h.sprite_plane_size, 5, sprite_data_start(h, e),
                      static_cast<size_t>(e.width) * e.height, g.sprites.data() + g.sprite_start[i / 4]);
    }
}

GraphicsStatus read_graphics_files(DecodedGraphics& g, const char* ext, GraphicsOpener open, void* context,
                                   const GraphicsLoadHooks* hooks, GraphicsProblem& problem) {
    problem = GraphicsProblem{};
    std::string note;
    auto keep_note = [&] {
        if (!note.empty()) problem.warnings.push_back({problem.file, note});
        note.clear();
    };

    problem.file = file_name("EGAHEAD", ext);
    FILE* f = open(problem.file.c_str(), context);
    if (!f) return GRAPHICS_MISSING;
    std::vector<uint8_t> head;
    bool read_ok = read_whole_file(f, head, max_buffer_bytes);
    const bool too_large = errno == EFBIG;
    std::fclose(f);
    if (!read_ok) {
        problem.what = too_large ? "it is far too large." : "it cannot be read.";
        return GRAPHICS_DAMAGED;
    }
    if (!parse_graphics_header(head.data(), head.size(), g, problem.what)) return GRAPHICS_DAMAGED;
    const GraphicsHeader& h = g.header;

    problem.file = file_name("EGALATCH", ext);
    f = open(problem.file.c_str(), context);
    if (!f) return GRAPHICS_MISSING;
    std::vector<uint8_t> planes;
    bool compressed = h.compression & COMPRESSED_LATCH;
    read_ok = read_planes(f, compressed, h.latch_plane_size, 4, planes, problem.what, note);
    std::fclose(f);
    if (!read_ok) return GRAPHICS_DAMAGED;
    keep_note();
    if (hooks && hooks->latch_read) hooks->latch_read(compressed);
    decode_latch(planes.data(), g);
    std::vector<uint8_t>().swap(planes);
    if (hooks && hooks->latch_decoded) hooks->latch_decoded();

    problem.file = file_name("EGASPRIT", ext);
    f = open(problem.file.c_str(), context);
    if (!f) return GRAPHICS_MISSING;
    read_ok = read_planes(f, h.compression & COMPRESSED_SPRITES, h.sprite_plane_size, 5, planes, problem.what,
                          note);
    std::fclose(f);
    if (!read_ok) return GRAPHICS_DAMAGED;
    keep_note();
    decode_sprites(planes.data(), g);
    problem.file.clear();
    problem.what.clear();
    return GRAPHICS_OK;
}
