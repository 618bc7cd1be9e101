// Text windows: frames, the growing window, strings and numbers, the cursor, and the
// BIOS-style key reads with keys arriving as SDL events through the event pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/text_window.h"
#include "mapper/mapper.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/timing.h"
#include "support/global_state.h"

namespace {

// Scan codes of the keys the tests press.
enum : uint8_t {
    // Codes stay below 0x80, because input.last_key uses that bit to mark a key not yet read.
    SC_ESC = 0x01,
    SC_BACKSPACE = 0x0E,
    SC_A = 0x1E,
    SC_B = 0x30,
    SC_C = 0x2E,
    SC_ENTER = 0x1C,
    SC_LSHIFT = 0x2A,
    SC_SPACE = 0x39
};

// Indexed by scan code, with 0 for a key that has no character, and the next table by character.
// Both live at file scope because episode_binding keeps pointers to them while a test runs.
uint8_t ascii_table[128];
uint8_t class_table[256];

// Glyph g: its first two pixels spell g in colours, the rest a fixed pattern, so every glyph's
// picture is different and a cell can be read back as the glyph drawn there.
void make_font() {
    // Each glyph is 8 x 8 at one byte a pixel, 64 bytes in all.
    gfx.font.assign(256 * 64, 0);
    gfx.char_count = 256;
    for (int g = 0; g < 256; g++) {
        uint8_t* p = gfx.font.data() + g * 64;
        for (int i = 0; i < 64; i++)
            p[i] = static_cast<uint8_t>((i * 7) & 15);
        // 'A' is 0x41, so its first two pixels are 1 and 4.
        p[0] = g & 15;
        p[1] = static_cast<uint8_t>(g >> 4);
    }
}

// The glyph at a text cell relative to draw_offset, or -1 for anything else.
int glyph_at(int col, int row) {
    const uint8_t* cell = ega_screen.ega_pixels + ega_screen.draw_offset + row * 8 * 384 + col * 8;
    // Each glyph has its own first two pixels, so at most one can match. A cleared cell matches
    // none, not even glyph 0, because the fixed pattern is not all zero.
    for (int g = 0; g < 256; g++) {
        const uint8_t* p = gfx.font.data() + g * 64;
        bool same = true;
        for (int y = 0; y < 8 && same; y++)
            same = std::memcmp(cell + y * 384, p + y * 8, 8) == 0;
        if (same) return g;
    }
    return -1;
}

// A cell that holds no glyph turns into the character 0xFF, so it fails a comparison with ordinary
// text instead of passing as a blank.
std::string row_text(int col, int row, int n) {
    std::string s;
    for (int i = 0; i < n; i++)
        s += static_cast<char>(glyph_at(col + i, row));
    return s;
}

// Host events arrive as the game waits: each pump first pushes the scripted SDL key events
// that are due on the virtual clock, then runs the real event pump.
struct Scripted {
    uint32_t at_ms;
    SDLKey sym;
    bool down;
};
// Only the front entry is checked for being due, so entries must be added in order of time.
std::deque<Scripted> script;
std::vector<std::pair<uint32_t, int>> cursor_log; // (time, glyph at the cursor) when it changed
bool log_cursor;

// The events are pushed before the real pump runs, so a key is seen in the same pump in which it
// falls due. The cursor is looked at last and logged only when its glyph differs from the last one
// logged, which makes the gap between two entries the time a frame was shown.
void scripted_pump() {
    while (!script.empty() && script.front().at_ms <= host_ticks()) {
        SDL_Event e{};
        e.type = script.front().down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = script.front().sym;
        e.key.state = script.front().down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
        script.pop_front();
    }
    pump_events();
    if (log_cursor) {
        const int g = glyph_at(text_window.text_col, text_window.text_row);
        if (cursor_log.empty() || cursor_log.back().second != g) cursor_log.push_back({host_ticks(), g});
    }
}

// Takes the place of presenting a frame: the dirty flag is cleared as if the screen had been
// shown, but nothing is sent to a display.
void clear_dirty() { ega_screen.screen_dirty = 0; }

// Presses and releases each key in turn, starting at start_ms, 100 ms apart.
void type_keys(uint32_t start_ms, const std::vector<SDLKey>& keys) {
    uint32_t t = start_ms;
    for (SDLKey k : keys) {
        script.push_back({t, k, true});
        script.push_back({t + 30, k, false});
        t += 100;
    }
}

class TextWindow : public ::testing::Test {
protected:
    // The scripted keys pass through SDL's event queue, so SDL has to be running before the first
    // test.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { test_state::close_display(); }
    void SetUp() override {
        make_font();
        std::memset(ega_screen.ega_pixels, 0, EGA_SIZE);
        ega_screen.draw_offset = 384 * 32; // a page's top visible row
        text_window.window_center_x = 23;
        text_window.window_center_y = 11;
        // Every key not listed below keeps 0, which makes Shift a key without a character.
        std::memset(ascii_table, 0, sizeof ascii_table);
        ascii_table[SC_A] = 'a';
        ascii_table[SC_B] = 'b';
        ascii_table[SC_C] = 'c';
        ascii_table[SC_ENTER] = 13;
        ascii_table[SC_ESC] = 27;
        ascii_table[SC_BACKSPACE] = 8;
        ascii_table[SC_SPACE] = ' ';
        episode_binding.scan_to_ascii = ascii_table;
        std::memset(class_table, 0, sizeof class_table);
        // Letters a to z get class 8 and the rest 0; the input line test expects these letters to
        // come out as capitals.
        for (int c = 'a'; c <= 'z'; c++)
            class_table[c] = 8;
        episode_binding.char_class = class_table;
        default_mapping();
        // Empties the queue of events left by an earlier test, which the first pump would
        // otherwise deliver as keys of this one. The key state is cleared only afterwards.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        clear_keys();
        reset_pump_state();
        script.clear();
        cursor_log.clear();
        log_cursor = false;
        // The clock is replaced before emulated time is started on it, so waits run on virtual
        // milliseconds and the times measured below do not depend on the machine.
        virtual_clock_install(1000);
        timing.timing_present = clear_dirty;
        timing.timing_pump = scripted_pump;
        start_emulated_time(70086); // a refresh every 14268 us
    }
    // Puts back the real hooks and drops the pointers to this file's tables, so that later tests
    // do not run with them.
    void TearDown() override {
        timing.timing_present = present_frame;
        timing.timing_pump = pump_events;
        virtual_clock_remove();
        episode_binding_reset();
        text_window_reset();
    }
};

} // namespace

TEST_F(TextWindow, DrawWindowFramesTheInteriorAndPlacesTheCursor) {
    // Both corners are inclusive: columns 3 to 7 make a frame five cells wide around a three-cell
    // interior, and rows 3 and 4 lie inside.
    draw_window(3, 2, 7, 5);
    // Glyphs 1 to 3 are the top edge, 4 and 5 the sides, and 6 to 8 the bottom edge.
    EXPECT_EQ(row_text(3, 2, 5), "\x01\x02\x02\x02\x03");
    EXPECT_EQ(row_text(3, 3, 5), "\x04   \x05");
    EXPECT_EQ(row_text(3, 4, 5), "\x04   \x05");
    EXPECT_EQ(row_text(3, 5, 5), "\x06\x07\x07\x07\x08");
    EXPECT_EQ(glyph_at(2, 3), -1) << "nothing outside the frame";
    EXPECT_EQ(glyph_at(8, 3), -1);
    // The cursor starts at the first interior cell, and the margin is set to that column for later
    // line breaks.
    EXPECT_EQ(text_window.text_col, 4);
    EXPECT_EQ(text_window.text_margin, 4);
    EXPECT_EQ(text_window.text_row, 3);
    EXPECT_EQ(text_window.window_left, 3);
    EXPECT_EQ(text_window.window_top, 2);
    EXPECT_EQ(text_window.window_right, 7);
    EXPECT_EQ(text_window.window_bottom, 5);

    // The smallest frames: corners side by side, no interior rows.
    draw_window(10, 10, 11, 11);
    EXPECT_EQ(row_text(10, 10, 2), "\x01\x03");
    EXPECT_EQ(row_text(10, 11, 2), "\x06\x08");
}

TEST_F(TextWindow, CenterWindowSurroundsAnInteriorOfTheGivenSize) {
    // Half the interior size is taken from the centre (23, 11): 23 - 10 = 13 and 11 - 1 = 10. The
    // far edges lie one cell beyond the interior, at 13 + 21 = 34 and 10 + 3 = 13.
    center_window(20, 2);
    EXPECT_EQ(text_window.window_left, 13);
    EXPECT_EQ(text_window.window_right, 34);
    EXPECT_EQ(text_window.window_top, 10);
    EXPECT_EQ(text_window.window_bottom, 13);
    EXPECT_EQ(glyph_at(13, 10), 1);
    EXPECT_EQ(glyph_at(34, 13), 8);
    // Odd sizes halve downwards: 23 - 2 = 21 and 11 - 0 = 11.
    center_window(5, 1);
    EXPECT_EQ(text_window.window_left, 21);
    EXPECT_EQ(text_window.window_top, 11);
    EXPECT_EQ(text_window.window_bottom, 13);
}

TEST_F(TextWindow, ExpandWindowGrowsOneRefreshPerStep) {
    struct Case {
        uint16_t w, h;
        std::vector<std::pair<int, int>> sizes; // interiors in drawing order
    };
    // Each side starts at 1 or 2, whichever matches its final parity, and grows by 2. The side
    // with fewer steps waits at its start: 13 x 3 stays one row high until the last step takes
    // both sides to full size.
    const Case cases[] = {
        {20, 2, {{2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}, {16, 2}, {18, 2}, {20, 2}}},
        {13, 3, {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}, {11, 1}, {13, 3}}},
        {2, 5, {{2, 1}, {2, 3}, {2, 5}}},
        {1, 1, {{1, 1}}},
        {6, 6, {{2, 2}, {4, 4}, {6, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // Watch the last window at every pump: each wait shows the window drawn before it.
        static std::vector<std::pair<int, int>> seen;
        // The list is static because the pump hook is a plain function pointer, so the lambda
        // cannot capture a local one; it must therefore be emptied for each case.
        seen.clear();
        // A right edge of 0 means that no window has been drawn yet, which the lambda skips, so
        // the previous case's window is not recorded.
        text_window.window_left = text_window.window_right = text_window.window_top =
            text_window.window_bottom = 0;
        timing.timing_pump = [] {
            const std::pair<int, int> s = {text_window.window_right - text_window.window_left - 1,
                                           text_window.window_bottom - text_window.window_top - 1};
            if (text_window.window_right != 0 && (seen.empty() || seen.back() != s)) seen.push_back(s);
        };
        const uint32_t t0 = host_ticks();
        expand_window(c.w, c.h);
        // No pump is expected after the last window, so its size is added by hand; a wait after it
        // would put the same size in twice and fail the comparison.
        seen.push_back({text_window.window_right - text_window.window_left - 1,
                        text_window.window_bottom - text_window.window_top - 1});
        EXPECT_EQ(seen, c.sizes);
        // One display refresh per window: about 14.3 ms each.
        const uint32_t elapsed = host_ticks() - t0;
        // The first wait may begin partway through a refresh, so one period less is allowed. Ten
        // windows must take between 126 and 151 ms.
        EXPECT_GE(elapsed, (c.sizes.size() - 1) * 14);
        EXPECT_LE(elapsed, c.sizes.size() * 15 + 1);
        // The hook is put back because the watching lambda delivers no scripted keys.
        timing.timing_pump = scripted_pump;
    }
}

TEST_F(TextWindow, StringsNumbersAndTheCursor) {
    draw_window(2, 2, 30, 10);
    // The interior starts at column 3, row 3. The line break goes to the margin of row 4, and
    // after the carriage return X replaces the c.
    print_string("AB\ncd\rX");
    EXPECT_EQ(row_text(3, 3, 2), "AB");
    EXPECT_EQ(row_text(3, 4, 2), "Xd") << "\\r returns to the margin on the same row";
    EXPECT_EQ(text_window.text_col, 4);
    EXPECT_EQ(text_window.text_row, 4);
    print_string("\n");
    EXPECT_EQ(text_window.text_col, 3);
    EXPECT_EQ(text_window.text_row, 5);

    // Blanks are highlighted too, so they show as glyph 160 and not as an empty cell.
    print_highlighted("A ");
    EXPECT_EQ(glyph_at(3, 5), 'A' + 128);
    EXPECT_EQ(glyph_at(4, 5), ' ' + 128);

    // The first argument chooses plain (0) or highlighted (1) text. The cursor is put back
    // afterwards: it is still at column 5, row 5, where "A " left it.
    print_at(0, 10, 8, "hi\nyo");
    EXPECT_EQ(row_text(10, 8, 2), "hi");
    EXPECT_EQ(row_text(3, 9, 2), "yo") << "a line break returns to the current margin";
    EXPECT_EQ(text_window.text_col, 5);
    EXPECT_EQ(text_window.text_row, 5);
    print_at(1, 20, 3, "Z");
    EXPECT_EQ(glyph_at(20, 3), 'Z' + 128);

    text_window.text_row = 6;
    print_centered("ABCD"); // centred on column 24: starts at 23 + 1 - 2
    EXPECT_EQ(row_text(22, 6, 4), "ABCD");

    text_window.text_col = 3;
    text_window.text_row = 7;
    // The cast keeps the low 16 bits: 70000 - 65536 = 4464.
    print_u16(static_cast<uint16_t>(70000));
    EXPECT_EQ(row_text(3, 7, 4), "4464");
    print_string(" ");
    // Above the largest signed 32-bit value, so a signed conversion would print a minus sign. The
    // number starts at column 8, after four digits and a blank.
    print_u32(4000000000u);
    EXPECT_EQ(row_text(8, 7, 10), "4000000000");
    text_window.text_col = 3;
    print_u16(0);
    EXPECT_EQ(glyph_at(3, 7), '0');
    EXPECT_EQ(glyph_at(4, 7), '4') << "no leading zeros or blanks: the rest of 4464 stays";

    // Both corners are filled: columns 25 to 27 in rows 8 and 9.
    fill_chars(25, 8, 27, 9, 'Q');
    EXPECT_EQ(row_text(25, 8, 3), "QQQ");
    EXPECT_EQ(row_text(25, 9, 3), "QQQ");
}

TEST_F(TextWindow, PrintSlowlyTakesSixRefreshesPerGlyph) {
    draw_window(2, 2, 30, 10);
    const uint32_t t0 = host_ticks();
    print_slowly("ab\nc");
    EXPECT_EQ(row_text(3, 3, 2), "ab");
    EXPECT_EQ(glyph_at(3, 4), 'c');
    const uint32_t elapsed = host_ticks() - t0;
    // The line break takes its six refreshes as well: 4 x 6 x 14.268 ms is 342 ms. The lower bound
    // gives up one period, since the first wait may begin inside a refresh.
    EXPECT_GE(elapsed, 4 * 6 * 14268 / 1000 - 15);
    EXPECT_LE(elapsed, 4 * 6 * 14268 / 1000 + 2);
}

TEST_F(TextWindow, BiosKeyPeeksAndReads) {
    // A key without a character: the peek reports nothing and leaves it pending.
    input.last_key = SC_LSHIFT | 0x80;
    EXPECT_EQ(bios_key(BIOS_KEY_PEEK), 0);
    EXPECT_EQ(input.last_key, SC_LSHIFT | 0x80);
    EXPECT_EQ(text_window.last_char, 0);

    // The read consumes it, skips it and waits for a key with a character.
    type_keys(host_ticks() + 50, {SDLK_b});
    // The scan code is in the high byte and the character in the low byte: 0x30 and 0x62 make
    // 0x3062.
    EXPECT_EQ(bios_key(BIOS_KEY_WAIT), (SC_B << 8) | 'b');
    EXPECT_EQ(text_window.last_char, 'b');
    // Reading clears only bit 0x80, so the following peek finds nothing although the code is still
    // there.
    EXPECT_EQ(input.last_key, SC_B) << "consumed, the scan code kept";
    EXPECT_EQ(bios_key(BIOS_KEY_PEEK), 0);

    // A peek keeps the key for the next read.
    type_keys(host_ticks() + 10, {SDLK_a});
    // A peek does not wait, so the loop lets time pass until the pump has delivered the key.
    while (!(input.last_key & 0x80))
        busy_wait_step();
    EXPECT_EQ(bios_key(BIOS_KEY_PEEK), (SC_A << 8) | 'a');
    EXPECT_EQ(bios_key(BIOS_KEY_PEEK), (SC_A << 8) | 'a');
    EXPECT_EQ(bios_key(BIOS_KEY_WAIT), (SC_A << 8) | 'a');

    // clear_keys forgets everything.
    input.key_down[SC_A] = 1;
    input.last_key = SC_A | 0x80;
    clear_keys();
    EXPECT_EQ(input.last_key, 0);
    EXPECT_EQ(text_window.last_char, 0);
    EXPECT_EQ(input.key_down[SC_A], 0);
}

TEST_F(TextWindow, WaitKeyBlinkCyclesFourCursorFramesFiveRefreshesEach) {
    draw_window(2, 2, 30, 10);
    log_cursor = true;
    // Half a second is enough for the seven log entries needed below, at about 71 ms a frame.
    type_keys(host_ticks() + 500, {SDLK_c});
    const uint32_t t0 = host_ticks();
    EXPECT_EQ(wait_key_blink(), (SC_C << 8) | 'c');
    EXPECT_EQ(glyph_at(3, 3), ' ') << "the cursor is erased";
    EXPECT_EQ(text_window.text_col, 3) << "the cursor does not advance";
    // Frames 9, 10, 11, 12, 9, 10, ... each shown for 5 refreshes (71 ms).
    ASSERT_GE(cursor_log.size(), 7u);
    // A frame's time needs the entry after it, so the last entry is never measured. Six frames run
    // through the cycle of four and into its second round.
    for (size_t i = 0; i + 1 < cursor_log.size() && i < 6; i++) {
        EXPECT_EQ(cursor_log[i].second, 9 + static_cast<int>(i % 4));
        if (i == 0) continue; // the first wait starts inside a refresh period
        const uint32_t shown = cursor_log[i + 1].first - cursor_log[i].first;
        // Five refreshes are 71.3 ms; the range leaves room for whole-millisecond clock readings
        // and for the pump noticing a change a little late.
        EXPECT_GE(shown, 70u);
        EXPECT_LE(shown, 73u);
    }
    EXPECT_GE(host_ticks() - t0, 500u);
}

TEST_F(TextWindow, InputLineEditsOneLine) {
    struct Case {
        const char* what;
        std::vector<SDLKey> keys;
        int max_len;
        // 1 when the line ends with Enter, 0 when it ends with Esc.
        int result;
        std::string buffer; // all max_len bytes
        std::string shown;
    };
    const Case cases[] = {
        {"upper-cased, a third character ignored", {SDLK_a, SDLK_b, SDLK_c, SDLK_RETURN}, 2, 1, "AB", "AB"},
        {"backspace at the start does nothing",
         {SDLK_BACKSPACE, SDLK_a, SDLK_RETURN},
         3,
         1,
         std::string("A\0\0", 3),
         "A  "},
        {"backspace takes back the last character",
         {SDLK_a, SDLK_b, SDLK_BACKSPACE, SDLK_c, SDLK_RETURN},
         4,
         1,
         std::string("AC\0\0", 4),
         "AC  "},
        {"Esc keeps what was typed",
         {SDLK_b, SDLK_SPACE, SDLK_ESCAPE},
         5,
         0,
         std::string("B \0\0\0", 5),
         "B    "},
        {"keys without a character are ignored",
         {SDLK_LSHIFT, SDLK_a, SDLK_RETURN},
         2,
         1,
         std::string("A\0", 2),
         "A "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Redrawing blanks the text of the previous case and puts the cursor back at column 3, row
        // 3.
        draw_window(2, 2, 30, 10);
        clear_keys();
        char buffer[8];
        // The filler shows which bytes input_line writes: the unused ones up to max_len must
        // become zero, and the one at max_len must stay 'x'. A full line therefore has no
        // terminator, as with "AB" at max_len 2.
        std::memset(buffer, 'x', sizeof buffer);
        type_keys(host_ticks() + 20, c.keys);
        EXPECT_EQ(input_line(buffer, c.max_len), c.result);
        // Built with an explicit length so that the zero bytes are compared too.
        EXPECT_EQ(std::string(buffer, c.max_len), c.buffer);
        EXPECT_EQ(buffer[c.max_len], 'x') << "nothing written past max_len";
        EXPECT_EQ(row_text(3, 3, c.max_len), c.shown);
        // The length up to the first zero gives the cursor's column: after "AC" it is 3 + 2 = 5.
        EXPECT_EQ(glyph_at(3 + static_cast<int>(std::strlen(c.buffer.c_str())), 3), ' ')
            << "the cursor cell is blank";
        // input_line returns on the last key's press, while its release is still 30 ms away.
        // Waiting until the script is empty keeps that release out of the next case.
        while (!script.empty())
            busy_wait_step();
    }
}
