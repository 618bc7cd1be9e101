// Output conversion and text rendering, on engine_screen set up by hand over 16-, 24- and 32-bit
// surfaces (and the colour-number output of the GPU palette): every size must draw the same.
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_backend.h"
#include "cquarrions_gfx/video_internal.h"
#include "pc/console.h"
#include "startup/settings.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

// One byte per glyph row: 256 glyphs of 16 rows make the 4096 bytes.
extern const uint8_t font_vga_8x16[4096];

namespace {

// The ROM font (one bit per pixel, leftmost pixel in bit 7) as one byte per pixel.
const uint8_t* vga_font() {
    // Filled on the first call and never resized after that, so the returned pointer stays valid
    // for every test. Glyph g starts at g * 128 (16 rows of 8 bytes); a ROM row 0x81 becomes 1, 0,
    // 0, 0, 0, 0, 0, 1.
    static std::vector<uint8_t> font;
    if (font.empty()) {
        font.resize(256 * 16 * 8);
        for (int i = 0; i < 256 * 16; ++i)
            for (int l = 0; l < 8; ++l)
                font[i * 8 + l] = (font_vga_8x16[i] >> (7 - l)) & 1;
    }
    return font.data();
}

// The output formats open() can set up. Their pixels take 2, 3, 4, 4, 4 and 1 bytes, in this
// order.
enum Kind { SURFACE16, SURFACE24, SURFACE32, OVERLAY, GL_RGBA, GL_INDEXED };

// Fixture that owns one output at a time. A test calls open() for a format, then one of the
// geometry helpers where the picture size matters, draws, and reads the result back from
// output_pixels as standard colour numbers. That makes the same expectations usable for different
// pixel sizes.
class Output : public ::testing::Test {
protected:
    void SetUp() override {
        // display is a global that other tests share; TearDown puts this copy back.
        saved_display = display;
        display = DisplayParams{};
        // Nine pixels per cell although the font has eight columns: the ninth is made up by the
        // text drawing. 80 x 9 = 720 and 25 x 16 = 400 give the size in text_geometry().
        display.cell_width = 9;
        display.cell_height = 16;
        display.font = vga_font();
        display.vga = true;
        ega_reset();
        console_clear();
    }
    void TearDown() override {
        release();
        ega_reset();
        text_console_reset();
        display = saved_display;
    }

    // Replaces whatever output was open, so a test may call it in a loop over the formats. It does
    // not refill ega_pixels or the text cells; the geometry helpers are called after it because it
    // resets the video state first.
    void open(Kind kind) {
        release();
        EngineScreen& s = engine_screen;
        s.indexedOutput = false;
        s.backend = &video_backend_for(OUTPUT_SURFACE);
        switch (kind) {
        case SURFACE16:
            // One pixel is enough: the surface only supplies a pixel format, here 5 bits red, 6
            // green and 5 blue, while the tests look at output_pixels.
            surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
            break;
        case SURFACE24:
            surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
            break;
        case SURFACE32:
            surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
            break;
        case OVERLAY:
            s.backend = &video_backend_for(OUTPUT_OVERLAY);
            s.bytesPerPixel = 4;
            break;
        case GL_RGBA:
            s.backend = &video_backend_for(OUTPUT_OPENGL);
            s.bytesPerPixel = 4;
            break;
        case GL_INDEXED:
            s.backend = &video_backend_for(OUTPUT_OPENGL);
            s.indexedOutput = true;
            s.bytesPerPixel = 1;
            break;
        }
        // SDL states the size for the three surface kinds (2, 3 or 4 bytes). For the overlay and
        // OpenGL kinds surface is null and the size set in the switch stands.
        if (surface) s.bytesPerPixel = surface->format->BytesPerPixel;
        s.screenSurface = surface;
        // Comes last, when backend, pixel size, indexedOutput and surface all describe the new
        // format.
        prepare_output_pixels();
        ASSERT_NE(s.output_pixels, nullptr);
    }
    // With a pitch of 720 the pixel (x, y) has the index y * 720 + x, which text_colour() relies
    // on.
    void text_geometry() {
        engine_screen.dims.clientRect = {0, 0, 720, 400};
        engine_screen.dims.pitch = 720;
    }
    // 320 x 200 visible pixels in rows that lie 384 apart, so the pixel below index i is i + 384.
    void graphics_geometry() {
        engine_screen.dims.clientRect = {0, 0, 320, 200};
        engine_screen.dims.pitch = 384;
    }
    void release() {
        // engine_screen.screenSurface holds the same pointer, so the video state is reset while
        // the surface still exists. Clearing surface afterwards prevents a second free and keeps
        // open() from taking the pixel size of a freed surface for an overlay or OpenGL output.
        video_reset();
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
    }

    static int bpp() { return engine_screen.bytesPerPixel; }
    static uint32_t value(const uint8_t* p) {
        // Starting from zero leaves the unused bytes of shorter pixels clear, so values of one
        // format compare equal exactly when their bytes do. memcpy also copes with 3-byte pixels,
        // which are not aligned. On a little-endian machine the result is the pixel's numeric
        // value, as StandardColoursOnASurface expects.
        uint32_t v = 0;
        std::memcpy(&v, p, size_t(bpp()));
        return v;
    }
    // The index counts pixels, not bytes.
    static uint32_t pixel(int64_t i) { return value(engine_screen.output_pixels + i * bpp()); }
    static uint32_t base(int colour) { return value(engine_screen.base_colours + colour * bpp()); }
    // The standard colour a pixel shows, -1 when it shows none.
    static int colour_at(int64_t i) {
        for (int c = 0; c < 16; ++c)
            if (pixel(i) == base(c)) return c;
        return -1;
    }
    static int text_colour(int x, int y) { return colour_at(int64_t(y) * 720 + x); }
    // Column and row count from 0. Each cell is two bytes, character then attribute, in rows of 80
    // cells. This only changes the cell memory; nothing is drawn until update_text_cells or
    // draw_blinking_cell runs.
    static void set_cell(int c, int r, uint8_t ch, uint8_t attr) {
        text_console.text_cells[(r * 80 + c) * 2] = ch;
        text_console.text_cells[(r * 80 + c) * 2 + 1] = attr;
    }
    // 0xA5 in every byte matches no standard colour in the 16- and 32-bit formats (as 5-6-5 its
    // red is 20, where the standard colours have 0, 10, 21 or 31), so an untouched pixel can be
    // told from one drawn black.
    static void fill_sentinel() { std::memset(engine_screen.output_pixels, 0xA5, size_t(EGA_SIZE) * bpp()); }

    SDL_Surface* surface = nullptr;
    DisplayParams saved_display;
};

TEST_F(Output, StandardColoursOnASurface) {
    open(SURFACE32);
    const uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(base(c), expected[c]) << c;
    open(SURFACE16);
    // The low bits are cut off, not rounded: 0xAA >> 3 = 21 and 0x55 >> 2 = 21, which gives 0xAAA0
    // for brown.
    EXPECT_EQ(base(6), uint32_t((0xAA >> 3) << 11 | (0x55 >> 2) << 5));
    EXPECT_EQ(base(15), 0xFFFFu);
}

TEST_F(Output, OverlayColourGroups) {
    open(OVERLAY);
    // Each colour is a four-byte group U, Y, V, Y with the same brightness twice. Brown (170, 85,
    // 0) has Y = 0.299 * 170 + 0.587 * 85 = 100.7, cut to 100; black and white have no colour
    // part, so U and V stay at 128.
    struct Case {
        int colour;
        uint8_t uyvy[4];
    } cases[] = {{0, {128, 0, 128, 0}},
                 {1, {213, 19, 115, 19}},
                 {6, {72, 100, 177, 100}},
                 {14, {44, 235, 142, 235}},
                 {15, {128, 255, 128, 255}}};
    for (const Case& c : cases)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(engine_screen.base_colours[c.colour * 4 + k], c.uyvy[k])
                << "colour " << c.colour << " byte " << k;
}

TEST_F(Output, OpenGlColourTables) {
    open(GL_RGBA);
    // Bytes in memory order red, green, blue; the fourth is 0.
    const uint8_t brown[4] = {0xAA, 0x55, 0x00, 0};
    EXPECT_EQ(std::memcmp(engine_screen.base_colours + 6 * 4, brown, 4), 0);
    open(GL_INDEXED);
    // The colour-number output shares the picture memory instead of having a converted copy, so a
    // write to ega_pixels shows up without any conversion.
    EXPECT_EQ(engine_screen.output_pixels, ega_screen.ega_pixels);
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(engine_screen.base_colours[c], c);
    ega_screen.ega_pixels[100] = 9;
    update_region(100, 1, 1); // nothing to convert: the pixels are the colour numbers
    EXPECT_EQ(engine_screen.output_pixels[100], 9);
}

TEST_F(Output, NinthColumnRepeatsOnlyLineDrawingGlyphs) {
    // VGA hardware repeats the eighth column into the ninth only for characters 0xC0 to 0xDF. 0xC4
    // and 0xDB lie inside that range; 0x41 and the shade pattern 0xB2 lie outside and get a
    // background column instead.
    struct Case {
        uint8_t glyph;
        bool joins;
    } cases[] = {{0xC4, true}, {0xDB, true}, {0x41, false}, {0xB2, false}};
    for (Kind kind : {SURFACE16, SURFACE32}) {
        open(kind);
        text_geometry();
        for (const Case& c : cases) {
            console_clear();
            set_cell(10, 2, c.glyph, 0x07);
            set_cell(11, 2, c.glyph, 0x07);
            update_text_cells(0, 0, 80, 25);
            const uint8_t* glyph = vga_font() + c.glyph * 128;
            for (int k = 0; k < 16; ++k) {
                // Cell (10, 2) covers x 90 to 98 and y 32 to 47; its neighbour ends at x 107.
                const int y = 2 * 16 + k;
                for (int l = 0; l < 8; ++l)
                    EXPECT_EQ(text_colour(90 + l, y), glyph[k * 8 + l] ? 7 : 0);
                // Joining copies the eighth pixel, so the ninth is lit only in the rows where the
                // eighth is.
                const int ninth = c.joins && glyph[k * 8 + 7] ? 7 : 0;
                EXPECT_EQ(text_colour(98, y), ninth) << std::hex << int(c.glyph) << " row " << k;
                EXPECT_EQ(text_colour(107, y), ninth);
            }
        }
        // The horizontal line runs unbroken across both cells.
        console_clear();
        set_cell(10, 2, 0xC4, 0x07);
        set_cell(11, 2, 0xC4, 0x07);
        update_text_cells(10, 2, 2, 1);
        for (int x = 90; x < 108; ++x)
            EXPECT_EQ(text_colour(x, 32 + 7), 7) << x;
    }
}

TEST_F(Output, TextCellsUseTheirAttributeAndIgnoreThePalette) {
    open(SURFACE32);
    text_geometry();
    // If text went through the palette, the white block would turn black and the blue blank red.
    ega_screen.palette_regs[1] = 4;
    ega_screen.palette_regs[15] = 0;
    apply_palette();
    set_cell(0, 0, 0xDB, 0x1F); // full block: white
    set_cell(1, 0, ' ', 0x1F);  // blank: blue
    update_text_cells(0, 0, 2, 1);
    EXPECT_EQ(text_colour(4, 5), 15);
    EXPECT_EQ(text_colour(9 + 4, 5), 1);
}

TEST_F(Output, BlinkingCellsAreLeftToTheBlinkPhases) {
    for (Kind kind : {SURFACE16, SURFACE32}) {
        open(kind);
        text_geometry();
        // 0x9F is the blink bit 0x80, background 1 and foreground 15.
        set_cell(3, 1, 'A', 0x9F);
        fill_sentinel();
        // Read before the redraw, which draws over pixel 0.
        const uint32_t sentinel = pixel(0);
        update_text_cells(0, 0, 80, 25);
        for (int y = 16; y < 32; ++y)
            for (int x = 27; x < 36; ++x)
                ASSERT_EQ(pixel(int64_t(y) * 720 + x), sentinel);
        EXPECT_EQ(text_colour(0, 0), 0); // the other cells were drawn

        const uint8_t* glyph = vga_font() + 'A' * 128;
        // Phase 1 draws the glyph in its foreground colour, phase 0 draws it in the background
        // colour. The ninth column is background in both, as 'A' is no line-drawing character.
        draw_blinking_cell(3, 1, 1); // white on blue
        for (int k = 0; k < 16; ++k)
            for (int l = 0; l < 9; ++l)
                EXPECT_EQ(text_colour(27 + l, 16 + k), l < 8 && glyph[k * 8 + l] ? 15 : 1);
        draw_blinking_cell(3, 1, 0); // the glyph vanishes into the blue
        for (int k = 0; k < 16; ++k)
            for (int l = 0; l < 9; ++l)
                EXPECT_EQ(text_colour(27 + l, 16 + k), 1);
        // x 26 is the last column of cell 2 and x 36 the first of cell 4.
        EXPECT_EQ(text_colour(26, 16), 0); // neighbours untouched
        EXPECT_EQ(text_colour(36, 16), 0);
    }
}

TEST_F(Output, CursorIsTwoRowsNearTheCellBottom) {
    open(SURFACE32);
    text_geometry();
    // Yellow (14) on blue (1): the cursor takes the cell's foreground colour and spans all nine
    // columns of rows 13 and 14.
    set_cell(2, 1, ' ', 0x1E);
    update_text_cells(0, 0, 80, 25);
    text_console.cursor_col = 2;
    text_console.cursor_row = 1;
    draw_text_cursor();
    for (int k = 0; k < 16; ++k)
        for (int l = 0; l < 9; ++l)
            EXPECT_EQ(text_colour(18 + l, 16 + k), k == 13 || k == 14 ? 14 : 1) << k << "," << l;
    update_text_cells(2, 1, 1, 1); // drawing the cell again removes it
    EXPECT_EQ(text_colour(18, 16 + 13), 1);
}

TEST_F(Output, SetTextCursorRange) {
    open(SURFACE32);
    text_geometry();
    // Positions count from 1 here and are stored from 0, so (80, 25) becomes (79, 24). Anything
    // outside 1..80 and 1..25 changes neither the position nor screen_dirty.
    struct Case {
        int col, row;
        bool moves;
    } cases[] = {{1, 23, true}, {80, 25, true}, {1, 1, true},  {81, 1, false},
                 {0, 5, false}, {1, 26, false}, {1, 0, false}, {-3, 2, false}};
    for (const Case& c : cases) {
        text_console.cursor_col = 40;
        text_console.cursor_row = 12;
        ega_screen.screen_dirty = 0;
        set_text_cursor(c.col, c.row);
        EXPECT_EQ(text_console.cursor_col, c.moves ? c.col - 1 : 40) << c.col << "," << c.row;
        EXPECT_EQ(text_console.cursor_row, c.moves ? c.row - 1 : 12) << c.col << "," << c.row;
        EXPECT_EQ(ega_screen.screen_dirty != 0, c.moves);
    }
}

TEST_F(Output, ShowTextScreenCopiesAndRedraws) {
    open(SURFACE16);
    text_geometry();
    std::vector<uint8_t> screen(4000);
    for (int i = 0; i < 2000; ++i) {
        screen[i * 2] = 0xDB;
        // Attributes 1 to 7 have a black background and no blink bit, so the full-block cells are
        // drawn at once in one colour. The last cell, 1999, gets 1999 % 7 + 1 = 5.
        screen[i * 2 + 1] = uint8_t(i % 7 + 1);
    }
    ega_screen.screen_dirty = 0;
    show_text_screen(screen.data());
    EXPECT_EQ(std::memcmp(text_console.text_cells, screen.data(), 4000), 0);
    EXPECT_NE(ega_screen.screen_dirty, 0);
    EXPECT_EQ(text_colour(79 * 9 + 3, 24 * 16 + 3), 1999 % 7 + 1);
}

TEST_F(Output, PaletteChangeReconvertsWithoutARedraw) {
    for (Kind kind : {SURFACE16, SURFACE32, SURFACE24}) {
        open(kind);
        graphics_geometry();
        // 384 is a multiple of 3, so every row starts with colour 0 and column 1 of any row holds
        // colour 1; the indices checked below all land on such a pixel.
        for (int i = 0; i < EGA_SIZE; ++i)
            ega_screen.ega_pixels[i] = uint8_t(i % 3); // colours 0, 1, 2
        apply_palette();
        EXPECT_EQ(colour_at(1), 1);
        EXPECT_EQ(colour_at(EGA_SIZE - 2), 1);
        // Only the register changes, not ega_pixels: pixels of colour 1 must now show 4 while
        // colour 2 stays as it is.
        ega_screen.palette_regs[1] = 4;
        ega_screen.screen_dirty = 0;
        apply_palette();
        EXPECT_NE(ega_screen.screen_dirty, 0);
        for (int64_t i : {int64_t(1), int64_t(384 * 500 + 1), int64_t(EGA_SIZE - 2)})
            EXPECT_EQ(colour_at(i), 4);
        EXPECT_EQ(colour_at(2), 2);
        // Put back so that the next pixel size starts with colour 1 showing as 1 again.
        ega_screen.palette_regs[1] = 1;
    }
}

TEST_F(Output, UpdateRegionConvertsOnlyItsRectangle) {
    open(SURFACE32);
    graphics_geometry();
    std::memset(ega_screen.ega_pixels, 0, EGA_SIZE);
    apply_palette();
    // Written behind the converter's back: the output stays black until update_region converts a
    // part of it.
    for (int i = 0; i < EGA_SIZE; ++i)
        ega_screen.ega_pixels[i] = 12;
    // Columns 5 to 7 of rows 10 and 11. The checks take its first and last pixel and the nearest
    // ones to the right, below and left.
    update_region(384 * 10 + 5, 3, 2);
    EXPECT_EQ(colour_at(384 * 10 + 5), 12);
    EXPECT_EQ(colour_at(384 * 11 + 7), 12);
    EXPECT_EQ(colour_at(384 * 10 + 8), 0);
    EXPECT_EQ(colour_at(384 * 12 + 5), 0);
    EXPECT_EQ(colour_at(384 * 10 + 4), 0);
    // A width or a height of zero converts nothing.
    update_region(384 * 20, 0, 5);
    update_region(384 * 20, 5, 0);
    EXPECT_EQ(colour_at(384 * 20), 0);
    update_region(EGA_SIZE - 2, 10, 3); // clipped at the end of the picture memory
    EXPECT_EQ(colour_at(EGA_SIZE - 1), 12);
}

TEST_F(Output, CopyScaledRepeatsPixelsAndRows) {
    for (Kind kind : {SURFACE16, SURFACE32, SURFACE24}) {
        open(kind);
        DisplayDims& d = engine_screen.dims;
        d.clientRect = {0, 0, 4, 2};
        d.pitch = 6;
        d.scale = 3;
        ega_screen.display_start = 6; // the visible picture starts one row down
        // The source begins at display_start + pel_pan = 6 + 1 = 7.
        ega_screen.pel_pan = 1;
        for (int i = 0; i < 30; ++i)
            std::memcpy(engine_screen.output_pixels + i * bpp(),
                        engine_screen.base_colours + (i % 16) * bpp(), size_t(bpp()));
        // start counts destination pixels, but skip counts unscaled ones: each destination row is
        // (4 + 2) * 3 = 18 pixels, 12 drawn and 6 passed over.
        const int start = 5, skip = 2, row_len = (4 + skip) * 3;
        std::vector<uint8_t> dest(size_t(start + row_len * 6 + 8) * bpp(), 0xEE);
        copy_scaled(dest.data(), start, skip);
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < row_len; ++x) {
                const uint8_t* p = dest.data() + size_t(start + r * row_len + x) * bpp();
                if (x < 12) {
                    // Three destination rows and columns share one source pixel. Row 5, x 4 reads
                    // 7 + 1 * 6 + 1 = 14.
                    const int src = 7 + (r / 3) * 6 + x / 3;
                    EXPECT_EQ(std::memcmp(p, engine_screen.base_colours + (src % 16) * bpp(), size_t(bpp())),
                              0)
                        << "row " << r << " x " << x;
                } else {
                    EXPECT_EQ(p[0], 0xEE) << "skipped pixels are left alone";
                }
            }
        EXPECT_EQ(dest[0], 0xEE);
        ega_screen.display_start = 0;
        ega_screen.pel_pan = 0;
    }
}

TEST_F(Output, DrawBoxCorners) {
    // '.' untouched, 'F' frame, 'f' fill; the box sits at (10, 10) of the 320-wide picture.
    struct Case {
        // At scale 2 a 3 x 3 box covers 6 x 6 pixels with a frame two pixels thick, yet each
        // corner still loses a single pixel.
        int width, height, scale;
        std::vector<const char*> rows;
    } cases[] = {
        {4, 3, 1, {"......", "..FF..", ".FffF.", "..FF..", "......"}},
        {3,
         3,
         2,
         {"........", "..FFFF..", ".FFFFFF.", ".FFffFF.", ".FFffFF.", ".FFFFFF.", "..FFFF..", "........"}},
    };
    for (Kind kind : {SURFACE16, SURFACE32}) {
        for (const Case& c : cases) {
            open(kind);
            fill_sentinel();
            const uint32_t sentinel = pixel(0);
            draw_box(10, 10, c.width, c.height, 7, 8, c.scale);
            for (size_t r = 0; r < c.rows.size(); ++r)
                for (int x = 0; c.rows[r][x]; ++x) {
                    // The maps start at (9, 9), one pixel up and left of the box, so their outer
                    // dots also check that nothing is drawn around it.
                    const int64_t i = (9 + int64_t(r)) * 320 + 9 + x;
                    const char want = c.rows[r][x];
                    if (want == '.')
                        EXPECT_EQ(pixel(i), sentinel) << r << "," << x;
                    else
                        EXPECT_EQ(colour_at(i), want == 'F' ? 7 : 8) << r << "," << x;
                }
        }
    }
}

TEST_F(Output, MonoBitmapSetsScaledBlocks) {
    open(SURFACE32);
    fill_sentinel();
    const uint32_t sentinel = pixel(0);
    // One byte per pixel, and any nonzero value counts as set, hence the 2. Zero bytes leave the
    // picture as it was.
    const uint8_t bits[] = {1, 0, 0, 2};
    draw_mono_bitmap(5, 7, 2, 2, bits, 14, 2);
    for (int y = 6; y < 12; ++y)
        for (int x = 4; x < 10; ++x) {
            // At scale 2 the set pixels (0, 0) and (1, 1) become the blocks at (5, 7) and (7, 9).
            const bool set = (y >= 7 && y < 9 && x >= 5 && x < 7) || (y >= 9 && y < 11 && x >= 7 && x < 9);
            if (set)
                EXPECT_EQ(colour_at(y * 320 + x), 14) << x << "," << y;
            else
                EXPECT_EQ(pixel(y * 320 + x), sentinel) << x << "," << y;
        }
}

TEST_F(Output, OverlayBorderFillsEveryGroup) {
    open(OVERLAY);
    engine_screen.dims.scaledFullSize = {5, 3};
    ega_screen.border_colour = 4;
    // 5 x 3 = 15 groups are to be filled; the sixteenth is a guard that must keep its 0xEE.
    std::vector<uint8_t> groups(16 * 4, 0xEE);
    fill_overlay_border(groups.data());
    for (int g = 0; g < 15; ++g)
        EXPECT_EQ(std::memcmp(groups.data() + g * 4, engine_screen.base_colours + 4 * 4, 4), 0) << g;
    EXPECT_EQ(groups[15 * 4], 0xEE);
}

// Draws a scene of text and launcher primitives and returns it as standard colour numbers.
std::vector<int> scene_colours(int (*colour_at)(int64_t)) {
    // The geometry is set directly and colour_at comes in as a parameter because this function is
    // not a member of the fixture.
    engine_screen.dims.clientRect = {0, 0, 720, 400};
    engine_screen.dims.pitch = 720;
    std::memset(engine_screen.output_pixels, 0, size_t(EGA_SIZE) * engine_screen.bytesPerPixel);
    for (int i = 0; i < 2000; ++i) {
        // 7 and 13 are odd, so both products run through all 256 byte values: every glyph and
        // every attribute occurs, blinking ones included.
        text_console.text_cells[i * 2] = uint8_t(i * 7);
        text_console.text_cells[i * 2 + 1] = uint8_t(i * 13);
    }
    update_text_cells(0, 0, 80, 25);
    // update_text_cells leaves the blinking cells out; they are drawn here in alternating phases
    // so that both appear in the scene.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            if (text_console.text_cells[(r * 80 + c) * 2 + 1] & 0x80) draw_blinking_cell(c, r, (r + c) & 1);
    text_console.cursor_col = 33;
    text_console.cursor_row = 17;
    draw_text_cursor();
    draw_box(3, 250, 20, 9, 12, 3, 3);
    const uint8_t bits[] = {1, 1, 0, 1, 0, 1};
    draw_mono_bitmap(200, 300, 3, 2, bits, 10, 4);
    std::vector<int> out;
    for (int64_t i = 0; i < 720 * 400; i += 3)
        out.push_back(colour_at(i));
    return out;
}

TEST_F(Output, AllPixelSizesDrawTheSameText) {
    open(SURFACE32);
    const std::vector<int> reference = scene_colours(colour_at);
    // Without this check two outputs full of unknown pixels would compare as equal, -1 against -1.
    EXPECT_EQ(std::count(reference.begin(), reference.end(), -1), 0);
    for (Kind kind : {SURFACE16, SURFACE24, GL_INDEXED}) {
        open(kind);
        EXPECT_EQ(scene_colours(colour_at), reference) << kind;
    }
}

TEST_F(Output, AllPixelSizesConvertTheSamePicture) {
    for (int i = 0; i < EGA_SIZE; ++i)
        ega_screen.ega_pixels[i] = uint8_t((i * 7 + i / 384) & 15);
    // Swaps 1 with 9, 3 with 11 and 5 with 13, so a pixel converted without the registers shows a
    // different colour.
    const uint8_t regs[16] = {0, 9, 2, 11, 4, 13, 6, 7, 8, 1, 10, 3, 12, 5, 14, 15};
    std::memcpy(ega_screen.palette_regs, regs, 16);
    std::vector<int> reference;
    for (Kind kind : {SURFACE32, SURFACE16, SURFACE24}) {
        open(kind);
        graphics_geometry();
        apply_palette();
        // Rows 50 to 89 are inverted, but only 320 columns from column 8 are converted; the rest
        // of those rows must still show the earlier colours.
        for (int i = 0; i < 40 * 384; ++i)
            ega_screen.ega_pixels[384 * 50 + i] = uint8_t(15 - ega_screen.ega_pixels[384 * 50 + i]);
        update_region(384 * 50 + 8, 320, 40);
        std::vector<int> got;
        for (int64_t i = 0; i < EGA_SIZE; i += 5)
            got.push_back(colour_at(i));
        // Inverting twice gives the old values back (15 - (15 - v) = v), so each format starts
        // from the same picture.
        for (int i = 0; i < 40 * 384; ++i)
            ega_screen.ega_pixels[384 * 50 + i] = uint8_t(15 - ega_screen.ega_pixels[384 * 50 + i]);
        if (reference.empty())
            reference = got;
        else
            EXPECT_EQ(got, reference) << kind;
    }
    EXPECT_EQ(reference[0], regs[0]);
    // Every fifth pixel was sampled, so entry 1 is pixel 5: its colour is 35 & 15 = 3, which
    // register 3 turns into 11.
    EXPECT_EQ(reference[1], regs[ega_screen.ega_pixels[5]]);
}

} // namespace
