// The graphics files: decoding the generated sample files in both compressions against the art
// they were made from, the LZW variant's rules, and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <SDL.h>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/colour_format.h"
#include "episode_data/graphics.h"
#include "pc/console.h"
#include "pc/timing.h"
#include "sample_episode/gen_graphics.h"
#include "sample_episode/parts.h"
#include "startup/bytes.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/settings.h"
#include "support/global_state.h"

namespace {

// Graphics files held in memory and opened through fmemopen.
struct MemoryFiles {
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> opened;
};

FILE* open_memory(const char* name, void* context) {
    MemoryFiles* m = static_cast<MemoryFiles*>(context);
    m->opened.push_back(name);
    auto it = m->files.find(name);
    if (it == m->files.end()) return nullptr;
    if (it->second.empty()) return std::fopen("/dev/null", "rb");
    return fmemopen(it->second.data(), it->second.size(), "rb");
}

MemoryFiles sample_files(int episode, bool compressed) {
    SampleGraphicsFiles f = encode_sample_graphics(sample_art(episode), compressed);
    std::string ext = std::string(".LM") + char('1' + episode);
    MemoryFiles m;
    m.files["EGAHEAD" + ext] = f.head;
    m.files["EGALATCH" + ext] = f.latch;
    m.files["EGASPRIT" + ext] = f.sprites;
    return m;
}

GraphicsStatus read(MemoryFiles& m, DecodedGraphics& g, GraphicsProblem& p, const char* ext = "LM1") {
    return read_graphics_files(g, ext, open_memory, &m, nullptr, p);
}

TEST(GraphicsFiles, DecodeToTheGeneratorsArtInBothCompressions) {
    const int tile_counts[3] = {611, 689, 715};
    for (int episode = EPISODE_1; episode < EPISODE_COUNT; ++episode)
        for (bool compressed : {false, true}) {
            SCOPED_TRACE("episode " + std::to_string(episode + 1) + (compressed ? " compressed" : " plain"));
            const SampleArt& art = sample_art(episode);
            MemoryFiles m = sample_files(episode, compressed);
            DecodedGraphics g = {};
            GraphicsProblem p;
            std::string ext = std::string("LM") + char('1' + episode);
            ASSERT_EQ(read(m, g, p, ext.c_str()), GRAPHICS_OK) << p.file << " " << p.what;
            EXPECT_EQ(g.header.compression, compressed ? 3 : 0);
            EXPECT_EQ(g.char_count, 256);
            EXPECT_EQ(g.tile_count, tile_counts[episode]);
            EXPECT_EQ(g.tile_count, static_cast<int>(sample_tiles(episode).size()));
            EXPECT_EQ(g.font, art.font);
            std::vector<uint8_t> tiles = art.tiles;
            tiles.resize(tiles.size() + 256, 0); // the spare zero tile
            EXPECT_EQ(g.tiles, tiles);
            ASSERT_EQ(g.bitmap_count, static_cast<int>(art.bitmaps.size()));
            ASSERT_GE(g.bitmap_count, 20);
            for (int i = 0; i < g.bitmap_count; ++i) {
                const SampleArt::Bitmap& b = art.bitmaps[i];
                EXPECT_EQ(g.bitmap_table[i].width, b.width);
                EXPECT_EQ(g.bitmap_table[i].height, b.height);
                EXPECT_EQ(std::string(g.bitmap_table[i].name, strnlen(g.bitmap_table[i].name, 8)), b.name);
                std::vector<uint8_t> got(g.bitmaps.begin() + g.bitmap_start[i],
                                         g.bitmaps.begin() + g.bitmap_start[i] + b.pixels.size());
                EXPECT_EQ(got, b.pixels) << "bitmap " << i;
            }
            ASSERT_EQ(g.sprite_count, static_cast<int>(art.sprites.size()));
            ASSERT_EQ(g.sprite_table.size(), 4 * art.sprites.size());
            for (int i = 0; i < g.sprite_count; ++i) {
                const SampleArt::Sprite& s = art.sprites[i];
                std::vector<uint8_t> got(g.sprites.begin() + g.sprite_start[i],
                                         g.sprites.begin() + g.sprite_start[i] + s.pixels.size());
                ASSERT_EQ(got, s.pixels) << "sprite " << i;
                for (int k = 0; k < 4; ++k) {
                    const SpriteEntry& e = g.sprite_table[i * 4 + k];
                    EXPECT_EQ(e.height, s.height);
                    EXPECT_EQ(e.width, k == 0 ? s.width : s.width + 1);
                    EXPECT_EQ(e.box_left, s.box_left);
                    EXPECT_EQ(e.box_right, s.box_right);
                    EXPECT_EQ(e.box_top, s.box_top);
                    EXPECT_EQ(e.box_bottom, s.box_bottom);
                }
            }
        }
}

TEST(GraphicsFiles, SampleArtHasWhatTheGameDrawsByNumber) {
    for (int episode = EPISODE_1; episode < EPISODE_COUNT; ++episode) {
        const SampleArt& art = sample_art(episode);
        const int min_sprites[3] = {119, 133, 148};
        EXPECT_GE(static_cast<int>(art.sprites.size()), min_sprites[episode]);
        EXPECT_EQ(art.font.size(), 256u * 64);
        // Glyph 0 is a black filler; the blank and its highlighted form are plain paper.
        EXPECT_EQ(std::count(art.font.begin(), art.font.begin() + 64, 0), 64);
        const uint8_t* blank = &art.font[32 * 64];
        const uint8_t* high_blank = &art.font[160 * 64];
        EXPECT_TRUE(std::all_of(blank, blank + 64, [&](uint8_t v) { return v == blank[0]; }));
        EXPECT_TRUE(std::all_of(high_blank, high_blank + 64, [&](uint8_t v) { return v == high_blank[0]; }));
        EXPECT_NE(blank[0], high_blank[0]);
        // Every tile differs from every other, so a picture of a level shows which is which;
        // only the plain background tiles are alike on purpose.
        const std::vector<SampleTile>& design = sample_tiles(episode);
        std::map<std::vector<uint8_t>, int> seen;
        const int n = static_cast<int>(art.tiles.size() / 256);
        for (int t = 0; t < n; ++t) {
            if (design[t].role == ROLE_SKY) continue;
            std::vector<uint8_t> px(art.tiles.begin() + t * 256, art.tiles.begin() + (t + 1) * 256);
            auto [it, fresh] = seen.emplace(px, t);
            EXPECT_TRUE(fresh) << "episode " << episode + 1 << ": tile " << t << " repeats tile "
                               << it->second;
        }
        // Masked tiles are followed by their masks: only 0 and 15.
        for (int t = 0; t + 1 < n; ++t)
            if (design[t].behavior == 0xFFFE)
                for (int p = 0; p < 256; ++p) {
                    uint8_t m = art.tiles[(t + 1) * 256 + p];
                    ASSERT_TRUE(m == 0 || m == 15) << "tile " << t + 1;
                }
        // The loading picture fits the view where the game draws it (column 15, row 76).
        const SampleArt::Bitmap& loading = art.bitmaps[sample_loading_bitmap(episode)];
        EXPECT_EQ(loading.name, "LOADING");
        EXPECT_LE(15 + loading.width, 44);
        EXPECT_LE(76 + loading.height, 200);
    }
}

// The four shifted copies of each sprite in EGASPRIT, at location x 16 + offset of each plane.
TEST(GraphicsFiles, SpriteBlockLayout) {
    const SampleArt& art = sample_art(1);
    MemoryFiles m = sample_files(1, false);
    DecodedGraphics g = {};
    GraphicsProblem p;
    ASSERT_EQ(read(m, g, p, "LM2"), GRAPHICS_OK);
    // Sprite 1 starts right after sprite 0, sized by sprite 0's first entry.
    EXPECT_EQ(g.sprite_start[0], 0u);
    EXPECT_EQ(g.sprite_start[1], g.sprite_table[0].width * 8u * g.sprite_table[0].height);
    EXPECT_EQ(g.sprites.size(), g.sprite_start.back() + art.sprites.back().pixels.size());

    const std::vector<uint8_t>& planes = m.files["EGASPRIT.LM2"];
    const size_t plane = g.header.sprite_plane_size;
    ASSERT_EQ(planes.size(), 5 * plane);
    for (int i : {0, 1, 37, 74, 126, g.sprite_count - 1})
        for (int k = 0; k < 4; ++k) {
            const SpriteEntry& e = g.sprite_table[i * 4 + k];
            int width = 0;
            std::vector<uint8_t> expected = shifted_sprite(art.sprites[i], k, width);
            ASSERT_EQ(e.width, width);
            size_t start = e.location * 16u + e.offset + g.header.sprite_offset;
            for (int y = 0; y < e.height; ++y)
                for (int x = 0; x < e.width * 8; ++x) {
                    size_t byte = start + (y * e.width * 8 + x) / 8;
                    int bit = 7 - x % 8, v = 0;
                    for (int pl = 0; pl < 5; ++pl)
                        v |= ((planes[pl * plane + byte] >> bit) & 1) << pl;
                    ASSERT_EQ(v, expected[y * e.width * 8 + x]) << "sprite " << i << " shift " << k;
                }
        }
    // A pixel whose mask bit is set over clear colour planes decodes as 0x10.
    EXPECT_NE(std::find(g.sprites.begin(), g.sprites.end(), 0x10), g.sprites.end());
}

TEST(GraphicsFiles, WrittenFilesLoad) {
    char tmpl[] = "/tmp/lumo-gfx-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl, error;
    ASSERT_TRUE(write_sample_graphics(2, dir, true, error)) << error;
    struct Dir {
        static FILE* open(const char* name, void* d) {
            return std::fopen((*static_cast<std::string*>(d) + "/" + name).c_str(), "rb");
        }
    };
    DecodedGraphics g = {};
    GraphicsProblem p;
    EXPECT_EQ(read_graphics_files(g, "LM3", Dir::open, &dir, nullptr, p), GRAPHICS_OK) << p.what;
    EXPECT_EQ(g.tiles.size(), 716u * 256);
    std::filesystem::remove_all(dir);
}

TEST(GraphicsFiles, HooksRunBetweenTheStages) {
    static std::vector<std::string> events;
    static MemoryFiles* files;
    events.clear();
    GraphicsLoadHooks hooks = {
        [](bool compressed) {
            events.push_back(std::string("latch read ") + (compressed ? "compressed" : "plain") + " after " +
                             std::to_string(files->opened.size()) + " opens");
        },
        [] { events.push_back("latch decoded after " + std::to_string(files->opened.size()) + " opens"); }};
    for (bool compressed : {true, false}) {
        MemoryFiles m = sample_files(0, compressed);
        files = &m;
        DecodedGraphics g = {};
        GraphicsProblem p;
        ASSERT_EQ(read_graphics_files(g, "LM1", open_memory, &m, &hooks, p), GRAPHICS_OK);
        EXPECT_EQ(m.opened, (std::vector<std::string>{"EGAHEAD.LM1", "EGALATCH.LM1", "EGASPRIT.LM1"}));
    }
    EXPECT_EQ(events,
              (std::vector<std::string>{"latch read compressed after 2 opens", "latch decoded after 2 opens",
                                        "latch read plain after 2 opens", "latch decoded after 2 opens"}));
}

// ---- Damaged and missing files ----

void put_u16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = x & 0xFF;
    v[at + 1] = x >> 8;
}
void put_u32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    put_u16(v, at, x & 0xFFFF);
    put_u16(v, at + 2, x >> 16);
}

TEST(GraphicsFiles, DamagedAndMissingFilesAreReportedWithTheirName) {
    // Header fields: latch plane 0, sprite plane 4, bitmap table 8, sprite table 12, chars 16,
    // char offset 18, tile32 22/24, tiles 28, tile offset 30, bitmaps 34, bitmap offset 36,
    // sprites 40, sprite offset 42, compression 46. Bitmap entries start at 48.
    struct Case {
        const char* what;
        bool compressed;
        void (*damage)(MemoryFiles&);
        GraphicsStatus status;
        const char* file;
        const char* reason; // part of the message
    } cases[] = {
        {"no EGAHEAD", false, [](MemoryFiles& m) { m.files.erase("EGAHEAD.LM1"); }, GRAPHICS_MISSING,
         "EGAHEAD.LM1", ""},
        {"no EGALATCH", true, [](MemoryFiles& m) { m.files.erase("EGALATCH.LM1"); }, GRAPHICS_MISSING,
         "EGALATCH.LM1", ""},
        {"no EGASPRIT", false, [](MemoryFiles& m) { m.files.erase("EGASPRIT.LM1"); }, GRAPHICS_MISSING,
         "EGASPRIT.LM1", ""},
        {"empty EGAHEAD", false, [](MemoryFiles& m) { m.files["EGAHEAD.LM1"].clear(); }, GRAPHICS_DAMAGED,
         "EGAHEAD.LM1", "cut short"},
        {"header cut short", false, [](MemoryFiles& m) { m.files["EGAHEAD.LM1"].resize(47); },
         GRAPHICS_DAMAGED, "EGAHEAD.LM1", "cut short"},
        {"bitmap table past the file", false,
         [](MemoryFiles& m) { put_u32(m.files["EGAHEAD.LM1"], 8, 0xFFFFFFF0u); }, GRAPHICS_DAMAGED,
         "EGAHEAD.LM1", "bitmap table"},
        {"sprite table past the file", false,
         [](MemoryFiles& m) { put_u16(m.files["EGAHEAD.LM1"], 40, 0xFFFF); }, GRAPHICS_DAMAGED, "EGAHEAD.LM1",
         "sprite table"},
        {"bitmap past the planes", false,
         [](MemoryFiles& m) { put_u32(m.files["EGAHEAD.LM1"], 48 + 16 * 3 + 4, 0x7FFFFFFF); },
         GRAPHICS_DAMAGED, "EGAHEAD.LM1", "bitmap 3"},
        {"tiles past the planes", false, [](MemoryFiles& m) { put_u32(m.files["EGAHEAD.LM1"], 30, 0x10000); },
         GRAPHICS_DAMAGED, "EGAHEAD.LM1", "tiles"},
        {"font past the planes", false, [](MemoryFiles& m) { put_u16(m.files["EGAHEAD.LM1"], 16, 0xFFFF); },
         GRAPHICS_DAMAGED, "EGAHEAD.LM1", "font"},
        {"sprite past the planes", false,
         [](MemoryFiles& m) {
             std::vector<uint8_t>& h = m.files["EGAHEAD.LM1"];
             size_t sprite_table = get_u32(h.data(), h.size(), 12);
             put_u16(h, sprite_table + 128 * 5 + 6, 0xFFFF); // sprite 5's location
         },
         GRAPHICS_DAMAGED, "EGAHEAD.LM1", "sprite 5"},
        {"huge planes", false, [](MemoryFiles& m) { put_u32(m.files["EGAHEAD.LM1"], 4, 0xFFFFFFFFu); },
         GRAPHICS_DAMAGED, "EGAHEAD.LM1", "more picture data"},
        {"short latch planes", false, [](MemoryFiles& m) { m.files["EGALATCH.LM1"].resize(1000); },
         GRAPHICS_DAMAGED, "EGALATCH.LM1", "shorter than EGAHEAD says (1000 of"},
        {"short sprite planes", false, [](MemoryFiles& m) { m.files["EGASPRIT.LM1"].pop_back(); },
         GRAPHICS_DAMAGED, "EGASPRIT.LM1", "shorter than EGAHEAD says"},
        {"cut compressed latch", true,
         [](MemoryFiles& m) { m.files["EGALATCH.LM1"].resize(m.files["EGALATCH.LM1"].size() / 2); },
         GRAPHICS_DAMAGED, "EGALATCH.LM1", "compressed data are damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles m = sample_files(0, c.compressed);
        c.damage(m);
        DecodedGraphics g = {};
        GraphicsProblem p;
        testing::internal::CaptureStderr();
        GraphicsStatus status = read(m, g, p);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(p.file, c.file);
        EXPECT_NE(p.what.find(c.reason), std::string::npos) << p.what;
    }
}

// The tools' RGB colours are the display's standard colours.
TEST(GraphicsFiles, ToolColoursAreTheStandardColours) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(standard_rgb[i].r, standard_colours[i].r) << i;
        EXPECT_EQ(standard_rgb[i].g, standard_colours[i].g) << i;
        EXPECT_EQ(standard_rgb[i].b, standard_colours[i].b) << i;
    }
}

// A latch stream of codes that each name the entry being defined ('a', 258, 259, ...): its
// strings grow by one byte per code, and the one after the string of 70 bytes would pass 70.
std::vector<uint8_t> latch_with_a_string_over_70() {
    ByteWriter w;
    w.u32(0);
    w.u16(12);
    std::vector<uint8_t> bits;
    uint64_t acc = 0;
    int n = 0;
    auto put = [&](uint32_t code, int width) {
        acc = (acc << width) | code;
        n += width;
        while (n >= 8)
            bits.push_back(static_cast<uint8_t>(acc >> (n -= 8)));
    };
    put('a', 9);
    for (uint32_t c = 258; c < 400; ++c)
        put(c, 9);
    put(256, 9);
    put(0, 7);
    w.bytes(bits.data(), bits.size());
    return w.data;
}

// Damage that the DOS game loaded past, and so does this loader: a string longer than 70 bytes
// ends the decompression with the decompressor's message and keeps what came before; data that
// expand past their planes keep what fits, with a warning naming the file.
TEST(GraphicsFiles, DamageThatLoadingGoesOnPast) {
    {
        MemoryFiles m = sample_files(0, true);
        m.files["EGALATCH.LM1"] = latch_with_a_string_over_70();
        DecodedGraphics g = {};
        GraphicsProblem p;
        testing::internal::CaptureStderr();
        const GraphicsStatus status = read(m, g, p);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "lz_decompress(): lzdict[327]->stringlen is too long...max length is 72\n");
        ASSERT_EQ(status, GRAPHICS_OK) << p.file << " " << p.what;
        EXPECT_TRUE(p.warnings.empty());
        // The latch planes hold the bytes decompressed so far ('a' = 0x61 in plane 0) and zeros
        // after them: the font's glyph 0 (at the start of the planes) has plane 0's bits only.
        ASSERT_EQ(g.header.char_offset, 0u);
        ASSERT_GE(g.font.size(), 8u);
        EXPECT_EQ(std::vector<uint8_t>(g.font.begin(), g.font.begin() + 8),
                  (std::vector<uint8_t>{0, 1, 1, 0, 0, 0, 0, 1}));
        EXPECT_EQ(g.sprite_count, static_cast<int>(sample_art(0).sprites.size())); // and EGASPRIT was read
    }

    MemoryFiles m = sample_files(0, true);
    std::vector<uint8_t>& h = m.files["EGAHEAD.LM1"];
    const uint32_t plane = get_u32(h.data(), h.size(), 4);
    m.files["EGASPRIT.LM1"] = lzw_compress(std::vector<uint8_t>(5 * plane + 1, 0x11));
    DecodedGraphics g = {};
    GraphicsProblem p;
    testing::internal::CaptureStderr();
    const GraphicsStatus status = read(m, g, p);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, GRAPHICS_OK) << p.file << " " << p.what;
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_EQ(p.warnings[0].file, "EGASPRIT.LM1");
    EXPECT_EQ(p.warnings[0].what, "its compressed data expand past its " + std::to_string(5 * plane) +
                                      " bytes of bit planes; what fits is kept.");
    // The five planes are filled with the 0x11 that fit: in every byte, pixels 3 and 7 have all
    // five plane bits set and the others none.
    ASSERT_FALSE(g.sprites.empty());
    for (size_t i = 0; i < g.sprites.size(); ++i)
        ASSERT_EQ(g.sprites[i], (i % 8 == 3 || i % 8 == 7) ? 0x1F : 0) << i;
}

// ---- LZW ----

// An independent bit writer for hand-made streams (most significant bit first).
struct Stream {
    std::vector<uint8_t> bytes;
    uint64_t acc = 0;
    int n = 0;
    explicit Stream(uint16_t maxbits) { bytes = {0, 0, 0, 0, uint8_t(maxbits), uint8_t(maxbits >> 8)}; }
    Stream& code(uint32_t c, int width) {
        acc = (acc << width) | c;
        n += width;
        while (n >= 8)
            bytes.push_back(static_cast<uint8_t>(acc >> (n -= 8)));
        return *this;
    }
    std::vector<uint8_t> done() {
        if (n) code(0, 8 - n);
        return bytes;
    }
};

int decompress(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t capacity,
               std::string* err = nullptr) {
    out.assign(capacity, 0xEE);
    size_t produced = 0;
    testing::internal::CaptureStderr();
    int r = lz_decompress_bytes(in.data(), in.size(), out.data(), out.size(), &produced);
    std::string e = testing::internal::GetCapturedStderr();
    if (err) *err = e;
    out.resize(produced);
    return r;
}

TEST(Lzw, RoundTripsThroughTheGeneratorsCompressor) {
    std::vector<std::vector<uint8_t>> inputs;
    inputs.push_back({});
    inputs.push_back({42});
    inputs.push_back(std::vector<uint8_t>(100000, 0)); // long runs: strings up to the 70-byte limit
    std::vector<uint8_t> noise(60000);
    uint32_t x = 12345;
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24);
    inputs.push_back(noise); // fills and freezes the dictionary
    std::vector<uint8_t> text;
    for (int i = 0; i < 3000; ++i)
        text.push_back(static_cast<uint8_t>("abcabcabd"[i % 9] + (i / 700)));
    inputs.push_back(text);
    for (int maxbits : {9, 10, 12, 14})
        for (const std::vector<uint8_t>& in : inputs) {
            std::vector<uint8_t> packed = lzw_compress(in, maxbits), out;
            std::string err;
            ASSERT_EQ(decompress(packed, out, in.size() + 10, &err), 0) << maxbits << " " << in.size() << err;
            EXPECT_EQ(out, in) << "maxbits " << maxbits << ", " << in.size() << " bytes";
        }
}

TEST(Lzw, CodeEqualToNextIsPrevPlusItsFirstByte) {
    // 'a', 'b' (defines 258 = "ab"), then 259 before it is defined: prev "b" + 'b'.
    std::vector<uint8_t> out;
    EXPECT_EQ(decompress(Stream(12).code('a', 9).code('b', 9).code(259, 9).code(257, 9).done(), out, 16), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "abbb");
    EXPECT_EQ(decompress(Stream(12).code('x', 9).code(258, 9).code(258, 9).code(256, 9).done(), out, 16), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "xxxxx");
}

TEST(Lzw, WidthGrowsWhenNextReaches2PowerWidthMinus1) {
    // The first code and 253 more at 9 bits take next from 258 to 511; from then on codes are 10 bits.
    Stream s(12);
    s.code('A', 9);
    for (int i = 0; i < 253; ++i)
        s.code('B', 9);
    s.code('C', 10).code(256, 10);
    std::vector<uint8_t> out;
    ASSERT_EQ(decompress(s.done(), out, 300), 0);
    ASSERT_EQ(out.size(), 255u);
    EXPECT_EQ(out.front(), 'A');
    EXPECT_EQ(out[253], 'B');
    EXPECT_EQ(out.back(), 'C');
}

TEST(Lzw, FullDictionaryFreezesAtMaxbits) {
    // maxbits 9: after 254 codes following the first, entries 258..511 exist and next is 512;
    // the codes that follow stay 9 bits wide (a reader that widened them would misread them).
    Stream s(9);
    s.code('A', 9);
    for (int i = 0; i < 254; ++i)
        s.code('B', 9);
    s.code('X', 9).code('Y', 9).code(511, 9).code(258, 9).code(256, 9);
    std::vector<uint8_t> out;
    ASSERT_EQ(decompress(s.done(), out, 400), 0);
    // 511 is the entry made from the 253rd and 254th 'B' ("BB"), 258 the first ("AB").
    std::string tail(out.end() - 6, out.end());
    EXPECT_EQ(tail, "XYBBAB");
    EXPECT_EQ(out.size(), 1u + 254 + 2 + 2 + 2);
}

// The last entry added is 2^maxbits - 1; then the dictionary freezes. The stream shows both
// neighbours of that point: the last defining code names the entry it defines (which a
// dictionary frozen one entry early would not hold), and the code after it follows a 70-byte
// string (an entry added one step late would be 71 bytes long, and refused).
TEST(Lzw, FreezePointIsExactlyAfterEntry2PowerMaxbitsMinus1) {
    for (int maxbits : {9, 10, 11}) {
        SCOPED_TRACE("maxbits " + std::to_string(maxbits));
        const uint32_t last = (1u << maxbits) - 1; // the last entry defined
        Stream s(static_cast<uint16_t>(maxbits));
        std::string expected;
        int width = 9;
        uint32_t next = 258;
        // Writes a code at the width the reader expects and follows the reader's next entry.
        auto put = [&](uint32_t code, const std::string& text) {
            s.code(code, width);
            expected += text;
            if (next <= last) {
                ++next;
                if (next >= (1u << width) - 1 && width < maxbits) ++width;
            }
        };
        s.code('a', 9);
        expected = "a";
        // Codes 258..325 each name the entry they define: "aa", "aaa", ... up to 69 bytes.
        for (uint32_t c = 258; c <= 325; ++c)
            put(c, std::string(c - 256, 'a'));
        // Single bytes up to the step before the last two (each defines a 2-byte entry; the
        // first, after the 69-byte string, a 70-byte one).
        while (next < last - 1)
            put('b', "b");
        put(325, std::string(69, 'a'));  // defines last - 1 ("ba")
        put(last, std::string(70, 'a')); // defines last itself: 69 bytes + 'a'
        ASSERT_EQ(next, last + 1);
        put('c', "c"); // frozen: nothing is defined, so no 71-byte entry
        put(256, "");
        std::vector<uint8_t> out;
        std::string err;
        EXPECT_EQ(decompress(s.done(), out, expected.size() + 100, &err), 0);
        EXPECT_EQ(err, "");
        EXPECT_EQ(std::string(out.begin(), out.end()), expected);
    }
}

TEST(Lzw, StringsOver70BytesStopWithTheMessage) {
    // 'a' and codes 258.. 326 build strings of 2..70 bytes; code 327 would make 71.
    Stream ok(12), bad(12);
    ok.code('a', 9);
    bad.code('a', 9);
    for (uint32_t c = 258; c <= 326; ++c) {
        ok.code(c, 9);
        bad.code(c, 9);
    }
    ok.code(256, 9);
    bad.code(327, 9).code(256, 9);
    std::vector<uint8_t> out;
    std::string err;
    EXPECT_EQ(decompress(ok.done(), out, 4000, &err), 0) << err;
    EXPECT_EQ(out.size(), 70u * 71 / 2);
    EXPECT_EQ(decompress(bad.done(), out, 4000, &err), 1);
    EXPECT_EQ(err, "lz_decompress(): lzdict[327]->stringlen is too long...max length is 72\n");
    EXPECT_EQ(out.size(), 70u * 71 / 2); // what was decompressed so far stays
}

TEST(Lzw, BadStreamsFailWithoutTouchingMemoryOutsideTheBuffers) {
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        size_t capacity;
        const char* message;
    } cases[] = {
        {"no header", {1, 2, 3}, 10, "the data end before the end code"},
        {"no end code", Stream(12).code('a', 9).code('b', 9).done(), 10, "the data end before the end code"},
        {"past the destination", Stream(12).code('a', 9).code(258, 9).code(259, 9).code(256, 9).done(), 5,
         "past the end of the 5-byte buffer"},
        {"no destination at all", Stream(12).code('a', 9).code(256, 9).done(), 0,
         "past the end of the 0-byte buffer"},
        {"code outside a small dictionary", Stream(8).code('a', 9).code(300, 9).code(256, 9).done(), 10,
         "code 300 lies outside the dictionary"},
        {"dictionary smaller than its single bytes", Stream(3).code(5, 9).code('a', 9).code(256, 9).done(),
         10, "code 97 lies outside the dictionary"},
        {"dictionary too large", Stream(40).code('a', 9).done(), 10,
         "lz_decompress(): unable to allocate memory for dictionary!"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        std::string err;
        EXPECT_EQ(decompress(c.stream, out, c.capacity, &err), 1) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        EXPECT_LE(out.size(), c.capacity);
    }
    // Data that expand past the destination fill it with what fits.
    std::vector<uint8_t> out;
    EXPECT_EQ(decompress(Stream(12).code('a', 9).code(258, 9).code(259, 9).code(256, 9).done(), out, 5), 1);
    EXPECT_EQ(std::string(out.begin(), out.end()), "aaaaa");
}

TEST(Lzw, DecompressesTheRestOfAnOpenFile) {
    std::vector<uint8_t> data(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 / 3);
    std::vector<uint8_t> file = {'J', 'U', 'N', 'K'};
    std::vector<uint8_t> packed = lzw_compress(data);
    file.insert(file.end(), packed.begin(), packed.end());
    FILE* f = fmemopen(file.data(), file.size(), "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 4, SEEK_SET);
    std::vector<uint8_t> out(data.size());
    EXPECT_EQ(lz_decompress(f, out.data(), out.size()), 0);
    std::fclose(f);
    EXPECT_EQ(out, data);
}

// ---- The engine's load_graphics, with the real video layer on SDL's dummy driver ----

class LoadGraphics : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/lumo-load-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
        saved_episode_ = startup.episode;
        saved_count_ = episode_binding.episode_tile_count;
        saved_settings_ = settings;
        saved_display_ = display;
        saved_mode_ = ega_screen.vidMode;
        set_default_settings();
        settings.fullscreen = false;
        settings.output = OUTPUT_SURFACE;
        settings.scaletype = SCALE_BOXED;
        settings.vsync = false;
        derive_display_params();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_TRUE(video_startup());
        test_state::use_32bit_desktop();
    }
    void TearDown() override {
        // Nothing of this SDL session may outlive it: the surfaces are gone with SDL_Quit.
        test_state::close_display();
        settings = saved_settings_;
        display = saved_display_;
        ega_screen.vidMode = saved_mode_;
        graphics_reset();
        startup.episode = saved_episode_;
        episode_binding.episode_tile_count = saved_count_;
        set_data_ext(0);
        set_data_dir(0);
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    void prepare(int ep, bool compressed) {
        std::string dir = "GAMEDATA/LUMO" + std::to_string(ep + 1), error;
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(write_sample_graphics(ep, dir, compressed, error)) << error;
        startup.episode = ep;
        episode_binding.episode_tile_count = static_cast<int>(sample_tiles(ep).size());
        set_data_dir(ep);
        set_data_ext(ep);
        ASSERT_TRUE(set_video_mode(3));
    }
    std::filesystem::path old_, dir_;
    int saved_episode_ = 0, saved_count_ = 0;
    Settings saved_settings_;
    DisplayParams saved_display_;
    int16_t saved_mode_ = 0;
};

TEST_F(LoadGraphics, SwitchesToGraphicsAndShowsTheLoadingPicture) {
    for (int ep : {0, 2}) {
        SCOPED_TRACE(ep);
        prepare(ep, ep == EPISODE_1);
        load_graphics();
        EXPECT_EQ(ega_screen.vidMode, 0xD);
        EXPECT_EQ(ega_screen.border_colour, 3);
        EXPECT_EQ(gfx.tile_count, episode_binding.episode_tile_count);
        EXPECT_EQ(gfx.sprite_count, static_cast<int>(sample_art(ep).sprites.size()));
        // The loading picture at column 15, row 76 of the first page; nothing else drawn.
        const SampleArt::Bitmap& b = sample_art(ep).bitmaps[sample_loading_bitmap(ep)];
        size_t drawn = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width * 8; ++x)
                ASSERT_EQ(ega_screen.ega_pixels[(76 + y) * EGA_WIDTH + 15 * 8 + x],
                          b.pixels[y * b.width * 8 + x]);
        for (size_t i = 0; i < EGA_SIZE; ++i)
            drawn += ega_screen.ega_pixels[i] != 0;
        size_t in_picture = std::count_if(b.pixels.begin(), b.pixels.end(), [](uint8_t v) { return v != 0; });
        EXPECT_EQ(drawn, in_picture);
    }
}

// The text console's row as a string (characters only, trailing blanks cut).
std::string console_row(int row) {
    std::string s;
    for (int c = 0; c < TEXT_COLS; ++c)
        s += static_cast<char>(text_console.text_cells[(row * TEXT_COLS + c) * 2]);
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The text as a regular expression that matches it literally.
std::string literally(const std::string& text) {
    std::string r;
    for (char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) r += '\\';
        r += c;
    }
    return r;
}

// Runs in the child of a death test, before load_graphics: a window-close request waits in
// SDL's queue (the loading steps' waits pump no events here) until a message screen asks for a
// key, which it ends; the console's first rows are then printed on the way out, by the thread
// that drew them, for the parent to match.
void close_at_the_message_screen() {
    timing.timing_pump = [] {};
    SDL_Event quit;
    quit.type = SDL_QUIT;
    if (SDL_PushEvent(&quit) != 0) std::_Exit(4);
    std::atexit([] {
        for (int row = 0; row < 4; ++row)
            std::fprintf(stderr, "console %d: [%s]\n", row, console_row(row).c_str());
    });
}

// What the parent expects on the child's standard error: the log line, then the screen's rows.
std::string message_screen(const std::string& first, const std::string& second) {
    std::vector<std::string> rows = {first};
    if (!second.empty()) rows.push_back(second);
    rows.push_back("");
    rows.push_back("Lumo cannot run without its graphics.");
    std::string pattern = literally("Error: " + first + " " + second + "\n");
    for (size_t row = 0; row < rows.size(); ++row)
        pattern += ".*" + literally("console " + std::to_string(row) + ": [" + rows[row] + "]\n");
    return pattern;
}

TEST_F(LoadGraphics, MissingOrDamagedFilesEndThroughTheConsole) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* file;
        bool truncate;
        const char* line1;
        const char* line2;
    } cases[] = {
        {"EGAHEAD.LM1", false, "The graphics file GAMEDATA/LUMO1/EGAHEAD.LM1 is missing.", ""},
        {"EGALATCH.LM1", true,
         "The graphics file GAMEDATA/LUMO1/EGALATCH.LM1 is damaged:", "its compressed data are damaged."},
        {"EGASPRIT.LM1", false, "The graphics file GAMEDATA/LUMO1/EGASPRIT.LM1 is missing.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        prepare(0, true);
        std::string path = std::string("GAMEDATA/LUMO1/") + c.file;
        if (c.truncate)
            std::filesystem::resize_file(path, 100);
        else
            std::filesystem::remove(path);
        EXPECT_EXIT(
            {
                close_at_the_message_screen();
                load_graphics();
            },
            ::testing::ExitedWithCode(0), message_screen(c.line1, c.line2));
    }
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Damage the DOS game loaded past: the game goes on with the graphics (exit status 7 below)
// instead of ending on the message screen (which would exit with 0).
TEST_F(LoadGraphics, DamageThatLoadingGoesOnPast) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        void (*damage)();
        int episode_tiles; // the episode's tile tables
        std::string log;
    } cases[] = {
        {"a latch string over 70 bytes",
         [] { write_bytes("GAMEDATA/LUMO1/EGALATCH.LM1", latch_with_a_string_over_70()); }, 611,
         literally("lz_decompress(): lzdict[327]->stringlen is too long...max length is 72\n")},
        {"more tiles in the header than in the episode's tables", [] {}, 600, ""},
        {"sprites that expand past their planes",
         [] {
             std::vector<uint8_t> head;
             read_whole_file("GAMEDATA/LUMO1/EGAHEAD.LM1", head);
             const uint32_t plane = get_u32(head.data(), head.size(), 4);
             write_bytes("GAMEDATA/LUMO1/EGASPRIT.LM1",
                         lzw_compress(std::vector<uint8_t>(5 * plane + 1, 0x11)));
         },
         611,
         literally("Warning: The graphics file GAMEDATA/LUMO1/EGASPRIT.LM1: its compressed data expand past "
                   "its ") +
             "[0-9]+" + literally(" bytes of bit planes; what fits is kept.\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(0, true);
        c.damage();
        episode_binding.episode_tile_count = c.episode_tiles;
        EXPECT_EXIT(
            {
                close_at_the_message_screen();
                load_graphics();
                std::_Exit(ega_screen.vidMode == 0xD && gfx.tile_count == 611 ? 7 : 3);
            },
            ::testing::ExitedWithCode(7), c.log);
    }
}

} // namespace
