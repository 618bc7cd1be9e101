// The teletype rules of the emulated text console: wrap, carriage return, line feed keeping the
// column, tabs across rows, scrolling with the bottom-right attribute, and the redraw notice.
#include "cquarrions_gfx/video.h"
#include "pc/console.h"
#include "startup/settings.h"
#include "support/global_state.h"
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Rect {
    int c, r, w, h;
};
// record_notice has nowhere else to keep what it receives, so the rectangles collect here. A test
// that counts them has to empty the list first.
std::vector<Rect> notices;
void record_notice(int c, int r, int w, int h) { notices.push_back({c, r, w, h}); }

// A cell is two bytes, the character and then its attribute, stored row by row. Column 5 of row 2
// has its character at (2 * 80 + 5) * 2 = 330 and its attribute at 331.
uint8_t ch_at(int c, int r) { return text_console.text_cells[(r * TEXT_COLS + c) * 2]; }
uint8_t attr_at(int c, int r) { return text_console.text_cells[(r * TEXT_COLS + c) * 2 + 1]; }
// Writes the characters alone, so a test can set the attributes independently.
void fill_row(int r, uint8_t ch) {
    for (int c = 0; c < TEXT_COLS; ++c)
        text_console.text_cells[(r * TEXT_COLS + c) * 2] = ch;
}

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        output_reset();
        engine_screen.ops.update_text_cells = record_notice;
        notices.clear();
        console_clear();
    }
    // Closes the display a test opened; engine_screen is left as at program start.
    void TearDown() override {
        test_state::close_display();
        text_console_reset();
    }
};

struct Cell {
    int c, r;
    char ch;
};

// One print on a cleared screen. setup, null when blank cells will do, runs before the cursor is
// placed; cells names just the positions that tell a right result from a wrong one.
struct PrintCase {
    const char* name;
    int col, row;
    void (*setup)();
    std::string text;
    int end_col, end_row;
    std::vector<Cell> cells;
};

TEST_F(Console, PrintRules) {
    const std::string x85(85, 'x');
    // The expected cursor includes the line break that closes each print: AB, line feed, DE puts
    // DE at columns 2 and 3 of row 1 and ends at column 0 of row 2. The last-row tab case scrolls
    // twice, once between the tab and the X and once at the closing break, so the row filled as 24
    // is checked at 22 and X at 23.
    const PrintCase cases[] = {
        {"empty text is a line break", 0, 0, nullptr, "", 0, 1, {{0, 0, ' '}, {1, 0, ' '}}},
        {"85 characters wrap onto the next row",
         0,
         0,
         nullptr,
         x85,
         0,
         2,
         {{0, 0, 'x'}, {79, 0, 'x'}, {0, 1, 'x'}, {4, 1, 'x'}, {5, 1, ' '}}},
        {"line feed keeps the column",
         0,
         0,
         nullptr,
         "AB\nDE",
         0,
         2,
         {{0, 0, 'A'}, {1, 0, 'B'}, {0, 1, ' '}, {1, 1, ' '}, {2, 1, 'D'}, {3, 1, 'E'}}},
        {"carriage return goes back to column 0",
         0,
         0,
         nullptr,
         "abc\rZ",
         0,
         1,
         {{0, 0, 'Z'}, {1, 0, 'b'}, {2, 0, 'c'}}},
        {"the last column wraps", 79, 0, nullptr, "ab", 0, 2, {{79, 0, 'a'}, {0, 1, 'b'}, {1, 1, ' '}}},
        {"tab blanks seven cells",
         5,
         2,
         [] { fill_row(2, 'q'); },
         "\tX",
         0,
         3,
         {{4, 2, 'q'}, {5, 2, ' '}, {11, 2, ' '}, {12, 2, 'X'}, {13, 2, 'q'}}},
        {"tab near the row end blanks the next row's first cells",
         76,
         3,
         [] {
             // From column 76 the seven blanks take 76 to 79 here and 0 to 2 of the next row, so
             // both rows need filler to show where the blanking stops.
             fill_row(3, 'q');
             fill_row(4, 'q');
         },
         "\tX",
         0,
         5,
         {{75, 3, 'q'}, {76, 3, ' '}, {79, 3, ' '}, {0, 4, ' '}, {2, 4, ' '}, {3, 4, 'X'}, {4, 4, 'q'}}},
        {"tab on the last row stops at the screen's end and scrolls",
         76,
         24,
         [] { fill_row(24, 'q'); },
         "\tX",
         0,
         24,
         {{75, 22, 'q'}, {76, 22, ' '}, {79, 22, ' '}, {3, 23, 'X'}, {2, 23, ' '}, {3, 24, ' '}}},
        {"control bytes other than 9, 10, 13 are printed",
         0,
         0,
         nullptr,
         "\x01\x1b\xdb",
         0,
         1,
         {{0, 0, '\x01'}, {1, 0, '\x1b'}, {2, 0, '\xdb'}}},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        console_clear();
        if (c.setup) c.setup();
        text_console.cursor_col = uint8_t(c.col);
        text_console.cursor_row = uint8_t(c.row);
        notices.clear();
        console_print(c.text.c_str());
        EXPECT_EQ(text_console.cursor_col, c.end_col);
        EXPECT_EQ(text_console.cursor_row, c.end_row);
        // The cast matters for bytes above 127: where char is signed, 0xDB would be negative and
        // never equal the 219 that ch_at returns.
        for (const Cell& cell : c.cells)
            EXPECT_EQ(ch_at(cell.c, cell.r), uint8_t(cell.ch)) << "cell " << cell.c << "," << cell.r;
        // One print gives one notice for the whole screen, even when it scrolled. This has to be
        // an ASSERT because the next lines index the first element.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].c, 0);
        EXPECT_EQ(notices[0].r, 0);
        EXPECT_EQ(notices[0].w, 80);
        EXPECT_EQ(notices[0].h, 25);
    }
}

TEST_F(Console, ScrollingDropsRowZeroAndUsesTheBottomRightAttribute) {
    for (int r = 0; r < TEXT_ROWS; ++r)
        fill_row(r, uint8_t('A' + r));
    // The last cell's attribute byte, 1999 * 2 + 1 = 3999. It differs from the one set at the
    // bottom left, so the checks on row 24 show which corner the new row copies.
    text_console.text_cells[(TEXT_ROWS * TEXT_COLS - 1) * 2 + 1] = 0x1E;
    text_console.text_cells[(24 * TEXT_COLS) * 2 + 1] =
        0x4F; // the bottom-left cell's attribute moves up with it
    text_console.cursor_col = 0;
    text_console.cursor_row = 24;
    // Z goes into row 24 and the closing line break scrolls once, so what stood in row r is looked
    // for in r - 1: Z in row 23, followed by the Y that filled the rest of its row.
    console_print("Z");
    EXPECT_EQ(text_console.cursor_row, 24);
    EXPECT_EQ(text_console.cursor_col, 0);
    EXPECT_EQ(ch_at(5, 0), 'B'); // old row 0 ('A') is gone
    EXPECT_EQ(ch_at(5, 22), 'A' + 23);
    EXPECT_EQ(ch_at(0, 23), 'Z');
    EXPECT_EQ(ch_at(1, 23), 'A' + 24);
    EXPECT_EQ(attr_at(0, 23), 0x4F);
    for (int c = 0; c < TEXT_COLS; ++c) {
        EXPECT_EQ(ch_at(c, 24), ' ');
        EXPECT_EQ(attr_at(c, 24), 0x1E);
    }
}

TEST_F(Console, PrintedCharactersKeepTheAttributeOfTheirCells) {
    for (int r = 0; r < TEXT_ROWS; ++r)
        for (int c = 0; c < TEXT_COLS; ++c)
            EXPECT_EQ(attr_at(c, r), 7);
    text_console.text_cells[1] = 0x4E;
    console_print("ab");
    EXPECT_EQ(ch_at(0, 0), 'a');
    EXPECT_EQ(attr_at(0, 0), 0x4E);
    EXPECT_EQ(attr_at(1, 0), 7);
}

TEST_F(Console, ResetForcesASafeDisplayAndPrintsTheBanner) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    video_startup();
    // Each setting starts at a value other than the one expected after the reset, so no check
    // below can pass merely because console_reset left it alone.
    settings.fullscreen = true;
    settings.scalefactor = 3;
    settings.output = OUTPUT_OPENGL;
    settings.emulatedgfx_vga = false;
    settings.emulatedgfx_ega = true;
    settings.scaletype = SCALE_ASPECT;
    settings.forcecutfullscreen = true;
    output_reset();
    ASSERT_TRUE(console_reset());
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_EQ(settings.scalefactor, 1);
    EXPECT_EQ(settings.output, OUTPUT_SURFACE);
    EXPECT_TRUE(settings.emulatedgfx_vga);
    EXPECT_FALSE(settings.emulatedgfx_ega);
    EXPECT_EQ(settings.scaletype, SCALE_BOXED);
    EXPECT_FALSE(settings.forcecutfullscreen);
    EXPECT_EQ(display.refresh_mhz, 70086);
    EXPECT_EQ(display.cell_width, 9);
    EXPECT_EQ(std::string(program_banner), "Brambleby Lumo 0.1.0");
    // The count is the banner's length, 9 + 1 + 4 + 1 + 5 = 20; a longer or shorter banner needs a
    // different one.
    std::string row0;
    for (int c = 0; c < 20; ++c)
        row0 += char(ch_at(c, 0));
    EXPECT_EQ(row0, program_banner);
    EXPECT_EQ(text_console.cursor_row, 1);
    EXPECT_EQ(text_console.cursor_col, 0);
}

} // namespace
