// The EGA screen model and its primitives, on a small hand-made graphics set put into gfx.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_backend.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "startup/bytes.h"
#include "startup/host.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"
#include "support/global_state.h"
#include "support/no_file_override.h"

namespace {

constexpr int kTiles = 8, kSprites = 11, kBitmaps = 2;

uint32_t at(uint32_t row, uint32_t x) { return row * EGA_WIDTH + x; }

class Ega : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = gfx;
        // No output unless a test prepares one; the screen and the playfield as at start.
        test_state::release_output();
        ega_reset();
        playfield_reset();

        DecodedGraphics g = {};
        // Font: glyph n's pixel (r, c) = (n + r * 8 + c) & 15, so every glyph differs.
        g.char_count = 256;
        g.font.resize(256 * 64);
        for (size_t i = 0; i < g.font.size(); ++i)
            g.font[i] = static_cast<uint8_t>((i / 64 + i % 64) & 15);
        // Tiles: tile t is colour t + 1 everywhere, except tile 6, the mask of tile 5: its left
        // half is 15 (keep the background), its right half 0 (draw the tile).
        g.tile_count = kTiles;
        g.tiles.assign((kTiles + 1) * 256, 0);
        for (int t = 0; t < kTiles; ++t)
            for (int p = 0; p < 256; ++p)
                g.tiles[t * 256 + p] = static_cast<uint8_t>(t + 1);
        for (int p = 0; p < 256; ++p)
            g.tiles[6 * 256 + p] = (p % 16) < 8 ? 15 : 0;
        // Sprites: sprite s is 1 column wide and s + 1 rows high, every pixel colour s % 15 + 1
        // with the mask bit set on even columns.
        g.sprite_count = kSprites;
        uint32_t start = 0;
        for (int s = 0; s < kSprites; ++s) {
            for (int k = 0; k < 4; ++k) {
                SpriteEntry e = {};
                e.width = static_cast<uint16_t>(1 + (k > 0)); // shifted copies are one byte wider
                e.height = static_cast<uint16_t>(s + 1);
                g.sprite_table.push_back(e);
            }
            g.sprite_start.push_back(start);
            for (int p = 0; p < 8 * (s + 1); ++p)
                g.sprites.push_back(static_cast<uint8_t>((s % 15 + 1) | ((p % 2 == 0) ? 0x10 : 0)));
            start += 8 * (s + 1);
        }
        // Bitmaps: 0 is 2 x 3 of colour 9, 1 is 1 x 2 of colour 10.
        g.bitmap_count = kBitmaps;
        g.bitmap_table = {BitmapEntry{2, 3, 0, {}}, BitmapEntry{1, 2, 0, {}}};
        g.bitmap_start = {0, 48};
        g.bitmaps.assign(48, 9);
        g.bitmaps.insert(g.bitmaps.end(), 16, 10);
        gfx = g;

        // Animation: phase k maps tile t to (t + k) % 4 within tiles 0..3.
        saved_count_ = episode_binding.episode_tile_count;
        episode_binding.episode_tile_count = kTiles;
        for (int k = 0; k < 4; ++k) {
            saved_map_[k] = episode_binding.tile_anim_map[k];
            maps_[k].resize(kTiles);
            for (int t = 0; t < kTiles; ++t)
                maps_[k][t] = static_cast<uint16_t>(t < 4 ? (t + k) % 4 : t);
            episode_binding.tile_anim_map[k] = maps_[k].data();
        }
    }
    void TearDown() override {
        gfx = saved_;
        test_state::release_output();
        episode_binding.episode_tile_count = saved_count_;
        for (int k = 0; k < 4; ++k)
            episode_binding.tile_anim_map[k] = saved_map_[k];
        ega_reset();
        playfield_reset();
    }

    // Every byte of the rows x width rectangle at p equals v.
    static bool rect_is(uint32_t p, int width, int rows, uint8_t v) {
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < width; ++i)
                if (ega_screen.ega_pixels[p + r * EGA_WIDTH + i] != v) return false;
        return true;
    }

    DecodedGraphics saved_;
    int saved_count_ = 0;
    uint16_t* saved_map_[4] = {};
    std::vector<uint16_t> maps_[4];
};

TEST_F(Ega, CharLandsRelativeToDrawOffset) {
    // The view aligned to tiles with draw_offset at the first visible row of page 1: column 4
    // is the visible picture's left edge.
    ega_screen.draw_offset = 0x18000 + 32 * EGA_WIDTH;
    draw_char(4, 0, 0x41);
    uint32_t p = ega_screen.draw_offset + 32;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            ASSERT_EQ(ega_screen.ega_pixels[p + r * EGA_WIDTH + c], (0x41 + r * 8 + c) & 15);
    EXPECT_EQ(ega_screen.ega_pixels[p - 1], 0);
    EXPECT_EQ(ega_screen.ega_pixels[p + 8], 0);
    EXPECT_EQ(ega_screen.screen_dirty, 1);
}

TEST_F(Ega, SpritePixelsCombineByTheMaskBit) {
    struct Case {
        uint8_t sprite_pixel, background, expected;
    } cases[] = {
        {0x10, 2, 2},  // mask alone: fully transparent
        {0x14, 2, 6},  // mask with colour: ORed into the background
        {0x04, 2, 4},  // no mask: replaces
        {0x00, 13, 0}, // no mask, colour 0: black
        {0x1F, 0, 15},
    };
    for (const Case& c : cases) {
        gfx.sprites[0] = c.sprite_pixel; // sprite 0 is one row of 8 pixels
        ega_screen.ega_pixels[at(10, 16)] = c.background;
        draw_sprite(2, 10, 0);
        EXPECT_EQ(ega_screen.ega_pixels[at(10, 16)], c.expected) << std::hex << int(c.sprite_pixel);
    }
}

TEST_F(Ega, SpriteShiftMovesTheUnshiftedPicture) {
    struct Case {
        uint16_t sprite_shift;
        int sprite, dx;
    } cases[] = {
        {4 * 10 + 3, 10, 6}, // sprite 10, six pixels right of its column
        {4 * 3 + 1, 3, 2},        {4 * 7, 7, 0},
        {4 * kSprites, 0, 0},     // sprite number equal to the count: sprite 0 unshifted
        {4 * kSprites + 2, 0, 0}, // the shift goes too
        {0xFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        std::memset(ega_screen.ega_pixels, 0, EGA_SIZE);
        draw_sprite(5, 20, c.sprite_shift);
        int h = c.sprite + 1;
        uint32_t p = at(20, 40 + c.dx);
        // Odd columns replace, even columns OR into the black background: the same colour.
        for (int r = 0; r < h; ++r)
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ(ega_screen.ega_pixels[p + r * EGA_WIDTH + i], c.sprite % 15 + 1) << c.sprite_shift;
        EXPECT_EQ(ega_screen.ega_pixels[p - 1], 0);
        EXPECT_EQ(ega_screen.ega_pixels[p + 8], 0);
        EXPECT_EQ(ega_screen.ega_pixels[p + h * EGA_WIDTH], 0)
            << "drew more rows than the first entry's height";
    }
}

TEST_F(Ega, PlainTileFollowsTheAnimationPhase) {
    for (uint16_t phase = 0; phase < 4; ++phase) {
        playfield.anim_phase = phase;
        draw_tile(4, 32, 1);
        EXPECT_TRUE(rect_is(at(32, 32), 16, 16, static_cast<uint8_t>((1 + phase) % 4 + 1))) << phase;
    }
}

TEST_F(Ega, MaskedTileUsesTheNextTileAsMaskAndIgnoresAnimation) {
    playfield.anim_phase = 2;
    for (int r = 0; r < 16; ++r)
        for (int i = 0; i < 16; ++i)
            ega_screen.ega_pixels[at(48 + r, 64 + i)] = 11;
    draw_tile(8, 48, 5 | 0x8000);
    EXPECT_TRUE(rect_is(at(48, 64), 8, 16, 11)) << "mask 15 keeps the background";
    EXPECT_TRUE(rect_is(at(48, 72), 8, 16, 6)) << "mask 0 draws tile 5";

    // Masked tile 1 (colour 2, not the animated tile 3) through tile 2 (all 3): over 11,
    // (3 & 11) | (~3 & 2) = 3; over 6, (3 & 6) | (~3 & 2) = 2.
    draw_tile(8, 48, 1 | 0x8000);
    EXPECT_TRUE(rect_is(at(48, 64), 8, 16, 3));
    EXPECT_TRUE(rect_is(at(48, 72), 8, 16, 2));
}

TEST_F(Ega, MaskedLastTileReadsTheSpareZeroTile) {
    std::memset(ega_screen.ega_pixels, 7, 20 * EGA_WIDTH);
    draw_tile(0, 0, (kTiles - 1) | 0x8000);
    EXPECT_TRUE(rect_is(0, 16, 16, kTiles)); // mask 0 everywhere: opaque
}

TEST_F(Ega, OutOfRangeNumbersDrawNumberZero) {
    draw_tile(0, 0, 200); // tile 0 animated: phase 0 maps 0 to 0
    EXPECT_TRUE(rect_is(0, 16, 16, 1));
    for (int i = 0; i < 16; ++i)
        ega_screen.ega_pixels[at(20, i)] = 8;
    draw_tile(0, 20, 200 | 0x8000); // masked tile 0 through tile 1 (colour 2): (2 & 8) | (~2 & 1) = 1
    EXPECT_EQ(ega_screen.ega_pixels[at(20, 0)], 1);
    draw_bitmap(4, 40, 57);
    EXPECT_TRUE(rect_is(at(40, 32), 16, 3, 9));
    EXPECT_EQ(ega_screen.ega_pixels[at(40, 48)], 0);
    EXPECT_EQ(ega_screen.ega_pixels[at(43, 32)], 0);
    draw_bitmap(4, 60, 1);
    EXPECT_TRUE(rect_is(at(60, 32), 8, 2, 10));
}

TEST_F(Ega, AnimationMapValuesOutsideTheTilesDrawTileZero) {
    maps_[1][2] = 5000; // an animation group that ran past the tiles
    playfield.anim_phase = 1;
    draw_tile(0, 0, 2);
    EXPECT_TRUE(rect_is(0, 16, 16, 1));
}

TEST_F(Ega, ColumnWrapsModulo65536) {
    // col 8192 x 8 = 65536 wraps to x 0.
    draw_char(8192, 3, 0);
    EXPECT_EQ(ega_screen.ega_pixels[at(3, 1)], 1);
}

TEST_F(Ega, NothingIsWrittenPastTheEndOfTheScreen) {
    // Positions that would run past ega_pixels draw only the rows that fit (AddressSanitizer
    // would catch a stray write; the last byte and the row count are checked here).
    ega_screen.draw_offset = EGA_SIZE - 3 * EGA_WIDTH; // three rows left
    draw_tile(0, 0, 3);
    EXPECT_TRUE(rect_is(EGA_SIZE - 3 * EGA_WIDTH, 16, 3, 4));
    ega_screen.draw_offset = EGA_SIZE - 4;
    draw_sprite(0, 0, 4 * 10);
    draw_bitmap(0, 0, 0);
    draw_char(0, 0, 1);
    ega_screen.draw_offset = 0xFFFFFF00u;
    draw_tile(0xFFFF, 0xFFFF, 3);
    draw_sprite(0xFFFF, 0xFFFF, 4 * 10 + 3);
    scroll_window_rows(0, 200, 0);
    scroll_window_rows(0, 200, 1);
    ega_screen.draw_offset = 0;
    scroll_window_rows(120, 200, 1); // the band would end past the screen: moved up to its end
    EXPECT_EQ(ega_screen.ega_pixels[EGA_SIZE - 1], 0);
    EXPECT_EQ(ega_screen.screen_dirty, 1);
}

TEST_F(Ega, EmptyGraphicsDrawNothing) {
    gfx = DecodedGraphics{};
    draw_char(0, 0, 65);
    draw_tile(0, 0, 0);
    draw_tile(0, 0, 0x8000);
    draw_sprite(0, 0, 0);
    draw_bitmap(0, 0, 0);
    EXPECT_TRUE(rect_is(0, 32, 16, 0));
}

TEST_F(Ega, ScrollWindowRowsMovesTextRows) {
    ega_screen.draw_offset = 0x18000;
    auto fill_rows = [] {
        for (int row = 0; row < 12; ++row)
            std::memset(ega_screen.ega_pixels + ega_screen.draw_offset + row * 8 * EGA_WIDTH, row + 1,
                        8 * EGA_WIDTH);
    };
    auto row_colour = [](int row) {
        const uint8_t* p = ega_screen.ega_pixels + ega_screen.draw_offset + row * 8 * EGA_WIDTH;
        for (int i = 1; i < 8 * EGA_WIDTH; ++i)
            if (p[i] != p[0]) return -1;
        return int(p[0]);
    };
    struct Case {
        int direction;
        int expected[12]; // colour of text rows 0..11 afterwards
    } cases[] = {
        // up: rows 6..10 to 5..9, row 10 keeps its pixels
        {0, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 11, 12}},
        // down: rows 5..9 to 6..10, row 5 keeps its pixels
        {1, {1, 2, 3, 4, 5, 6, 6, 7, 8, 9, 10, 12}},
        // anything else only marks the screen changed
        {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        fill_rows();
        ega_screen.screen_dirty = 0;
        scroll_window_rows(5, 10, c.direction);
        for (int row = 0; row < 12; ++row)
            EXPECT_EQ(row_colour(row), c.expected[row]) << c.direction << " " << row;
        EXPECT_EQ(ega_screen.screen_dirty, 1);
    }
}

TEST(EgaPalette, ColourNumbersFollowThe200LineRule) {
    struct Case {
        uint8_t value, colour;
    } cases[] = {{0x3F, 15}, {0x14, 12}, {0x0E, 6}, {0x07, 7}, {0x08, 0}, {0x10, 8}, {0x20, 0}, {0x2A, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(ega_colour_number(c.value), c.colour) << std::hex << int(c.value);
        set_border_colour(c.value);
        EXPECT_EQ(ega_screen.border_colour, c.colour);
    }
}

// With an output prepared (32-bit RGBA, no window needed), what the primitives convert.
class EgaOutput : public Ega {
protected:
    void SetUp() override {
        Ega::SetUp();
        engine_screen.backend = &video_backend_for(OUTPUT_OPENGL);
        engine_screen.bytesPerPixel = 4;
        engine_screen.indexedOutput = false;
        engine_screen.dims.pitch = EGA_WIDTH;
        prepare_output_pixels();
        ASSERT_NE(engine_screen.output_pixels, nullptr);
    }
    static Rgb shown(uint32_t p) {
        const uint8_t* o = engine_screen.output_pixels + p * 4;
        return Rgb{o[0], o[1], o[2]};
    }
    static bool shows(uint32_t p, int colour) {
        Rgb s = shown(p), c = standard_colours[colour];
        return s.r == c.r && s.g == c.g && s.b == c.b;
    }
};

TEST_F(EgaOutput, PrimitivesConvertExactlyTheirRectangle) {
    std::memset(ega_screen.ega_pixels, 14, EGA_SIZE); // not yet converted: the output still reads black
    draw_tile(4, 40, 3);
    for (int r = 39; r <= 56; ++r)
        for (int x = 31; x <= 48; ++x) {
            bool inside = r >= 40 && r < 56 && x >= 32 && x < 48;
            ASSERT_EQ(shows(at(r, x), inside ? 4 : 0), true) << r << "," << x;
        }
    draw_sprite(10, 100, 4 * 2 + 1); // 8 x 3 of colour 3 at x 82, even columns ORed
    EXPECT_TRUE(shows(at(100, 82), 14 | 3));
    EXPECT_TRUE(shows(at(102, 89), 3));
    EXPECT_TRUE(shows(at(100, 81), 0));
    EXPECT_TRUE(shows(at(103, 82), 0));
}

TEST_F(EgaOutput, PaletteChangesLeaveThePixelsAlone) {
    draw_tile(0, 0, 3);
    draw_bitmap(4, 0, 1);
    std::vector<uint8_t> before(ega_screen.ega_pixels, ega_screen.ega_pixels + EGA_SIZE);
    uint8_t black[17] = {};
    set_palette(black);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), ega_screen.ega_pixels));
    EXPECT_TRUE(shows(at(0, 0), 0));
    EXPECT_TRUE(shows(at(0, 32), 0));
    EXPECT_EQ(ega_screen.border_colour, 0);
    // The standard EGA values: 0-7, then 0x38-0x3F for the bright colours; border 0x14.
    uint8_t standard[17] = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x14};
    set_palette(standard);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), ega_screen.ega_pixels));
    EXPECT_TRUE(shows(at(0, 0), 4));
    EXPECT_TRUE(shows(at(0, 32), 10));
    EXPECT_EQ(ega_screen.palette_regs[6], 12); // 0x14 under the 200-line rule
    EXPECT_EQ(ega_screen.palette_regs[15], 15);
    EXPECT_EQ(ega_screen.border_colour, 12);
}

TEST_F(EgaOutput, ScrollMovesTheConvertedCopyToo) {
    ega_screen.draw_offset = 0;
    draw_tile(0, 8, 3); // text rows 1 and 2 of column 0..1
    scroll_window_rows(0, 3, 0);
    EXPECT_TRUE(shows(at(0, 0), 4)); // ega row 8 moved to row 0, converted copy with it
    EXPECT_TRUE(shows(at(7, 15), 4));
    EXPECT_EQ(ega_screen.ega_pixels[at(0, 0)], 4);
    scroll_window_rows(0, 3, 1);
    EXPECT_TRUE(shows(at(8, 0), 4));
}

// ---- Picture files ----

std::vector<uint8_t> picture_file(int32_t stated, const std::vector<uint8_t>& runs) {
    ByteWriter w;
    w.u32(static_cast<uint32_t>(stated));
    w.bytes(runs.data(), runs.size());
    return w.data;
}

// show_picture_file through the episode's data directory.
class PictureShow : public Ega {
protected:
    void SetUp() override {
        Ega::SetUp();
        ASSERT_TRUE(scratch_.enter("lumo-picture"));
        std::filesystem::create_directories("GAMEDATA/LUMO1");
        set_data_dir(0);
    }
    void TearDown() override {
        scratch_.leave();
        Ega::TearDown();
    }
    ScratchFolder scratch_;
};

TEST_F(PictureShow, MissingFileOnlyResetsTheScroll) {
    playfield.scroll_x = 0x5000;
    playfield.scroll_y = 0x7000;
    std::memset(ega_screen.ega_pixels, 5, EGA_SIZE);
    show_picture_file("NOSUCH.LM1");
    EXPECT_EQ(playfield.scroll_x, 0);
    EXPECT_EQ(playfield.scroll_y, 0);
    EXPECT_TRUE(rect_is(0, EGA_WIDTH, EGA_HEIGHT, 5));
}

TEST_F(PictureShow, PictureLandsAtTheViewsTopLeft) {
    // Plane 0 all set, the other planes clear: colour 1 everywhere.
    std::vector<uint8_t> runs;
    for (int i = 0; i < 8000 / 100; ++i)
        runs.insert(runs.end(), {0x61, 0xFF}); // 100 x 0xFF
    std::vector<uint8_t> f = picture_file(8000, runs);
    std::ofstream("GAMEDATA/LUMO1/PIC.LM1", std::ios::binary)
        .write(reinterpret_cast<const char*>(f.data()), f.size());
    playfield.scroll_x = 0x5000;
    show_picture_file("PIC.LM1");
    EXPECT_EQ(playfield.scroll_x, 0);
    // The picture starts 32 pixels right of the drawing origin, wherever the refresh left it.
    uint32_t p = ega_screen.draw_offset + 32;
    EXPECT_TRUE(rect_is(p, 320, 200, 1));
    EXPECT_EQ(ega_screen.ega_pixels[p - 1], 0);
    EXPECT_EQ(ega_screen.screen_dirty, 1);
}

// A damaged picture is still shown as far as it decodes; one warning names the file and says
// what is wrong, so that a black or half picture has an explanation. Missing and whole files
// say nothing.
TEST_F(PictureShow, DamagedPicturesAreShownWithAWarning) {
    std::vector<uint8_t> plane0; // plane 0 all set: colour 1 over the first 8000 bytes
    for (int i = 0; i < 8000 / 100; ++i)
        plane0.insert(plane0.end(), {0x61, 0xFF});
    std::vector<uint8_t> whole = plane0;
    whole.insert(whole.end(), {0x7F, 0x00, 0x7F, 0x00}); // and up to 32768 bytes of zeros
    for (int n = 8000 + 260; n < 32768; n += 130)
        whole.insert(whole.end(), {0x7F, 0x00});
    const std::string where = "Warning: Picture file GAMEDATA/LUMO1/PIC.LM1 ";
    const struct {
        const char* what;
        std::vector<uint8_t> file; // written unless make is given
        void (*make)(const char* path);
        std::string log;
        uint8_t top_left; // colour at the picture's top-left afterwards
    } cases[] = {
        {"whole", picture_file(32768, whole), nullptr, "", 1},
        {"missing", {}, [](const char*) {}, "", 5},
        {"empty",
         {},
         nullptr,
         where + "is damaged: it is only 0 bytes long, without its 4-byte length.\n",
         0},
        {"a negative length", picture_file(-32768, whole), nullptr,
         where + "is damaged: it states -32768 bytes of picture data.\n", 0},
        {"truncated", picture_file(32768, plane0), nullptr,
         where + "is damaged: its data end after 8000 of the 32768 bytes it states.\n", 1},
        {"a length short of the four planes", picture_file(8000, plane0), nullptr,
         where +
             "is damaged: it states 8000 bytes of picture data, fewer than the 32576 of its four planes.\n",
         1},
        {"a directory",
         {},
         [](const char* path) { std::filesystem::create_directory(path); },
         where + "cannot be read (Is a directory).\n",
         0},
        {"no read permission",
         {},
         [](const char* path) {
             std::ofstream(path) << "picture";
             std::filesystem::permissions(path, std::filesystem::perms::owner_write);
         },
         where + "cannot be opened (Permission denied).\n",
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* path = "GAMEDATA/LUMO1/PIC.LM1";
        std::filesystem::remove_all(path);
        if (c.make)
            c.make(path);
        else
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
        std::memset(ega_screen.ega_pixels, 5, EGA_SIZE);
        playfield.scroll_x = 0x5000;
        WITHOUT_FILE_OVERRIDE(no_override); // root reads any file otherwise
        testing::internal::CaptureStderr();
        show_picture_file("PIC.LM1");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log);
        EXPECT_EQ(playfield.scroll_x, 0);
        // A picture that opens is drawn as far as it decodes (0 where nothing decoded); one that
        // does not open leaves the screen as it was.
        EXPECT_EQ(ega_screen.ega_pixels[ega_screen.draw_offset + 32], c.top_left);
    }
}

} // namespace
