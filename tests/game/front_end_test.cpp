// The front end: preparing and wrapping texts, the text viewer's limits, the main menu's
// cursor and selecting keys, the function-key menu putting the clock back, and the title
// cycle's order and timing, all on the virtual clock with keys set as the game reads them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "cutscenes/order_scenes.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/controls.h"
#include "game/text_viewer.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/settings.h"
#include "support/global_state.h"

namespace {

// Runs the text, viewer, menu, title and ordering code against a virtual clock and checks both the
// global state it leaves and the pixels it draws. A test queues timed key events in `script`, sets
// up the globals and calls the function under test; while that function waits, the timing pump
// delivers the events that are due and then lets `observer` sample the screen. Observers are plain
// functions, so what they record lives in file-level variables that a test clears before each
// call. The font gives each glyph a distinct picture, which is how drawn text is read back. The
// fixture is set up once per test, not per table row, so loops over cases reset the script and the
// recordings themselves.
std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The text a line table entry covers.
std::string line(const std::vector<uint8_t>& text, const LineEntry& e) {
    // The entry must describe a real line: the -1/-1 end entry would put the iterator before the
    // start of the text.
    return std::string(text.begin() + e.start, text.begin() + e.start + e.length);
}

// These tables have static storage because `episode_binding` keeps pointers to them while the code
// under test runs.
uint8_t ascii_table[128];
uint8_t class_table[256];
uint8_t palettes[4][17];

// Glyph g: its first two pixels spell g, so a cell reads back as the glyph drawn there.
void make_font() {
    // 256 glyphs of 8 by 8 pixels, one byte per pixel, so glyph g starts at byte g * 64.
    gfx.font.assign(256 * 64, 0);
    gfx.char_count = 256;
    for (int g = 0; g < 256; g++) {
        uint8_t* p = gfx.font.data() + g * 64;
        for (int i = 0; i < 64; i++)
            p[i] = uint8_t((i * 7) & 15);
        // The other 62 pixels are the same in all glyphs, so these two alone tell them apart.
        // Glyph 0xC8 gets 8 here and 12 in the next pixel; both halves stay within 0..15.
        p[0] = g & 15;
        p[1] = uint8_t(g >> 4);
    }
}

// The glyph whose picture starts at pixel row y of column col (relative to draw_offset), or -1.
int glyph_at_pixel(int col, int y) {
    // A pixel row is 384 bytes and a column 8 pixels wide, so text row 1, column 2 starts 8 * 384
    // + 16 = 3088 bytes past the drawing offset. The position is not range-checked; callers must
    // stay inside the buffer.
    const uint8_t* cell = ega_screen.ega_pixels + ega_screen.draw_offset + y * 384 + col * 8;
    for (int g = 0; g < 256; g++) {
        const uint8_t* p = gfx.font.data() + g * 64;
        bool same = true;
        for (int r = 0; r < 8 && same; r++)
            same = std::memcmp(cell + r * 384, p + r * 8, 8) == 0;
        if (same) return g;
    }
    return -1;
}
std::string row_text(int col, int row, int n) {
    std::string s;
    // A cell that matches no glyph gives -1, which ends up in the string as the byte 0xFF, so a
    // comparison with ordinary text fails on it.
    for (int i = 0; i < n; i++)
        s += char(glyph_at_pixel(col + i, row * 8));
    return s;
}

// Key presses as the event pump would leave them: at_ms on the virtual clock the key goes down
// (key_down and last_key with bit 7) or up.
struct KeyEvent {
    // An absolute time as `host_ticks()` returns it, not a delay, which is why tests add the
    // current time to their offsets.
    uint32_t at_ms;
    uint8_t scan;
    bool down;
};
// Must be in ascending order of time: the pump stops at the first event that is not yet due, so a
// later one in front would hold back those behind it.
std::vector<KeyEvent> script;
// Index of the next event to deliver. It has to go back to 0 whenever the script is cleared, or
// the first events of the new script would be skipped.
size_t script_pos;
void (*observer)() = nullptr;

void scripted_pump() {
    // Delivers everything that is due in one call. If the clock has passed both a press and its
    // release, the key ends up as not held, but `last_key` still reports the press.
    while (script_pos < script.size() && script[script_pos].at_ms <= host_ticks()) {
        const KeyEvent& k = script[script_pos++];
        input.key_down[k.scan] = k.down;
        // A release leaves `last_key` alone, so a short press stays visible until the game takes
        // it. Scan code 0x31 arrives as 0xB1.
        if (k.down) input.last_key = uint16_t(k.scan | 0x80);
    }
    // Runs on every pump, even when no key was due, and after the keys, so it sees the input state
    // the game is about to read.
    if (observer) observer();
}
void no_present() { ega_screen.screen_dirty = 0; }

// A press of 150 ms at t.
void press(uint32_t t, uint8_t scan) {
    // press(800, k) queues down at 800 and up at 950. Successive calls need times at least 150 ms
    // apart to keep the script in order.
    script.push_back({t, scan, true});
    script.push_back({t + 150, scan, false});
}

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        make_font();
        std::memset(ega_screen.ega_pixels, 0, EGA_SIZE);
        ega_screen.draw_offset = 384 * 32;
        std::memset(ascii_table, 0, sizeof ascii_table);
        ascii_table[SCAN_A] = 'a';
        ascii_table[0x31] = 'n';
        ascii_table[0x15] = 'y';
        ascii_table[0x10] = 'q';
        ascii_table[SCAN_ENTER] = 13;
        ascii_table[SCAN_SPACE] = ' ';
        ascii_table[SCAN_ESC] = 27;
        episode_binding.scan_to_ascii = ascii_table;
        for (int c = 'a'; c <= 'z'; c++)
            class_table[c] = 8;
        episode_binding.char_class = class_table;
        for (int k = 0; k < 4; ++k) {
            // Palette k is filled with k + 1, so register 0 shows which palette is loaded. The
            // last one, filled with 4, is what `record_screen` takes for full brightness.
            std::memset(palettes[k], k + 1, 17);
            episode_binding.fade_palette[k] = palettes[k];
        }
        for (uint16_t& a : input.joy_axes)
            a = 250;
        script.clear();
        script_pos = 0;
        observer = nullptr;
        virtual_clock_install(1000);
        timing.timing_present = no_present;
        timing.timing_pump = scripted_pump;
        start_emulated_time(70086);
    }
    void TearDown() override {
        virtual_clock_remove();
        timing_reset();
        episode_binding_reset();
        text_window_reset();
        text_viewer_reset();
        title_reset();
        playfield_reset();
        input_reset();
        controls_reset();
        speaker_reset();
        // The last case of the title cycle test leaves this on; without the reset later tests
        // would run in demo mode.
        settings.compat_demomode = false;
        gfx.font.clear();
        gfx.char_count = 0;
    }
};

} // namespace

TEST(PrepareText, JoinsSoftBreaksAndKeepsParagraphs) {
    struct Case {
        const char* what;
        std::string in, out;
    } const cases[] = {
        {"a single line end inside a paragraph becomes a blank", "one\r\ntwo\x1a", "one two\x1a"},
        {"a paragraph break stays", "one\r\n\r\ntwo\x1a", "one\r\n\r\ntwo\x1a"},
        {"a run of breaks stays whole", "a\r\n\r\n\r\nb\r\nc\x1a", "a\r\n\r\n\r\nb c\x1a"},
        {"31 becomes a line end",
         "a\x1f"
         "b\x1a",
         "a\rb\x1a"},
        {"nothing after the 26 changes", "a\x1a\r\nb", "a\x1a\r\nb"},
        {"a text without its 26 ends at the buffer's end", "a\r\nb", "a b\x1a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> buf = bytes(c.in);
        // The text is changed in place and can only shrink here: in "a\r\nb" the two-byte line end
        // becomes one blank, which frees the fourth byte for the 26 that was missing.
        prepare_text(buf.data(), buf.size());
        // Only the length of the expected text is compared, because a joined text is shorter than
        // its buffer and the bytes after its 26 do not matter.
        EXPECT_EQ(std::string(buf.begin(), buf.begin() + long(c.out.size())), c.out);
    }
}

TEST(WrapText, LinesOfTheTable) {
    const std::string long_word(45, 'x');
    struct Case {
        const char* what;
        std::string text;
        int count;
        std::vector<std::string> lines; // the complete lines, then the partial last one
    } const cases[] = {
        {"a line end ends a line; the last partial line is not counted",
         "one\r\ntwo\x1a",
         1,
         {"one\r", "two"}},
        {"an empty line is one byte", "a\r\n\r\nb\r\n\x1a", 3, {"a\r", "\r", "b\r", ""}},
        {"a long line breaks at the last blank within 38",
         "aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd\r\n\x1a",
         2,
         {"aaaaaaaaaa bbbbbbbbbb cccccccccc", "dddddddddd\r", ""}},
        {"a line of 45 without blanks is cut hard at 38",
         long_word + "\r\n\x1a",
         2,
         {std::string(38, 'x'), "xxxxxxx\r", ""}},
        {"a highlighted line keeps its '~'", "~Head\r\n\x1a", 1, {"~Head\r", ""}},
        {"a text ending mid-line without its 26", "abc", 0, {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> text = bytes(c.text);
        LineEntry table[LINE_TABLE_SIZE + 1];
        EXPECT_EQ(wrap_text(text.data(), text.size(), table, WRAP_WIDTH, LINE_TABLE_SIZE), c.count);
        // Stored lines include the 13 but not the 10. A break at a blank drops the blank, while a
        // hard cut loses nothing: the 45 letters become 38 and 7.
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(line(text, table[i]), c.lines[i]) << "entry " << i;
        // The end mark follows the uncounted partial line, so it stands at count + 1. For
        // "one\r\ntwo" the count is 1, entries 0 and 1 hold text and entry 2 is -1/-1.
        EXPECT_EQ(table[c.lines.size()].start, -1);
        EXPECT_EQ(table[c.lines.size()].length, -1);
    }
}

// What the viewer shows of a text as the file holds it: prepared, wrapped, each line without its
// line end. The byte 31 becomes a line end, and wrapping steps over a line end's two bytes, so
// the letter right after a 31 is not shown.
TEST(ViewerLines, APreparedTextAsTheViewerShowsIt) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> shown;
    } const cases[] = {
        {"a soft break joins, a paragraph break stays",
         "one\r\ntwo\r\n\r\nthree\x1a",
         {"one two", "", "three"}},
        {"a 31 followed by a word loses the word's first letter",
         "Enjoy!\x1f"
         "Esc or a button leaves.\x1a",
         {"Enjoy!", "sc or a button leaves."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> text = bytes(c.file);
        prepare_text(text.data(), text.size());
        LineEntry table[LINE_TABLE_SIZE + 1];
        wrap_text(text.data(), text.size(), table, WRAP_WIDTH, LINE_TABLE_SIZE);
        std::vector<std::string> shown;
        for (int i = 0; table[i].start >= 0; ++i) {
            std::string l = line(text, table[i]);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            shown.push_back(l);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(WrapText, TwoHundredLinesEndTheTable) {
    std::string s;
    for (int i = 0; i < 250; ++i)
        s += "line\r\n";
    s += '\x1a';
    const std::vector<uint8_t> text = bytes(s);
    LineEntry table[LINE_TABLE_SIZE + 1];
    EXPECT_EQ(wrap_text(text.data(), text.size(), table, WRAP_WIDTH, LINE_TABLE_SIZE), 200);
    EXPECT_EQ(table[198].start, 198 * 6);
    // When the table fills up, the end mark takes entry 199. The last readable line is then entry
    // 198, although the returned count is 200.
    EXPECT_EQ(table[199].start, -1);
    EXPECT_EQ(table[199].length, -1);
}

// The viewer's first shown line, read from the window's first text row at each pump.
std::vector<std::string> first_rows;
void record_first_row() {
    const std::string r = row_text(VIEWER_TEXT_COLUMN, 1, 3);
    // Only changes are kept, so the result is the sequence of pages however often the pump runs,
    // and a key that moves nothing adds no entry.
    if (first_rows.empty() || first_rows.back() != r) first_rows.push_back(r);
}

TEST_F(FrontEnd, ViewerLimitsOnAShortAndALongText) {
    struct Case {
        const char* what;
        int lines;
        std::vector<std::string> shown; // first rows seen, in order
    } const cases[] = {
        // 10 text rows (frame rows 0 and 11). A short text: Page Down and Down stay on line 0.
        {"short", 4, {"L00"}},
        // 30 lines: Page Down moves 9 lines, then to count - rows + 1 = 21, Down is refused
        // there (first > count - rows), Page Up goes back 9.
        {"long", 30, {"L00", "L09", "L18", "L21", "L12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string s;
        for (int i = 0; i < c.lines; ++i) {
            char l[16];
            std::snprintf(l, sizeof l, "L%02d\r\n", i);
            s += l;
        }
        s += '\x1a';
        std::vector<uint8_t> text = bytes(s);
        script.clear();
        script_pos = 0;
        // Read again for each case, since the clock keeps running from one case to the next.
        const uint32_t t0 = host_ticks();
        // In the long text the third Page Down would go from 18 to 27 and is held at 21, which is
        // why Page Up then lands on 12.
        press(t0 + 500, SCAN_PGDN);
        press(t0 + 1000, SCAN_PGDN);
        press(t0 + 1500, SCAN_PGDN);
        press(t0 + 2000, SCAN_DOWN);
        press(t0 + 2500, SCAN_PGUP);
        press(t0 + 3000, SCAN_ESC);
        first_rows.clear();
        observer = record_first_row;
        text_viewer(text.data(), text.size(), 0, 11);
        observer = nullptr;
        EXPECT_EQ(first_rows, c.shown);
        EXPECT_GE(host_ticks(), t0 + 3000) << "only Esc leaves";
    }
}

// The cursor is seen off the text grid (between two rows) while it slides.
bool slide_seen;
void watch_slide() {
    for (int y = 7 * 8; y < 15 * 8; ++y) {
        // A cursor at rest starts on a multiple of 8 pixels, so only the rows between count as
        // sliding. The flag is only ever set here; the test clears it before each case.
        if (y % 8 == 0) continue;
        const int g = glyph_at_pixel(title.menu_col + 1, y);
        if (g >= 9 && g <= 11) slide_seen = true;
    }
}

TEST_F(FrontEnd, MenuCursorWrapsWithoutSlidingAndKeysSelectPerDevice) {
    struct Case {
        const char* what;
        uint16_t device;
        std::vector<uint8_t> keys; // pressed 600 ms apart
        int result;
        int16_t selection;
        bool slides;
    } const cases[] = {
        {"up on New Game jumps to Restart Demo", DEVICE_KEYBOARD, {SCAN_UP, SCAN_ENTER}, 0, 7, false},
        {"down on Restart Demo jumps to New Game",
         DEVICE_KEYBOARD,
         {SCAN_UP, SCAN_DOWN, SCAN_SPACE},
         1,
         0,
         false},
        {"down from New Game slides", DEVICE_KEYBOARD, {SCAN_DOWN, SCAN_UP, SCAN_ENTER}, 1, 0, true},
        {"with the keyboard a letter does not select",
         DEVICE_KEYBOARD,
         {SCAN_A, SCAN_UP, SCAN_ENTER},
         0,
         7,
         false},
        {"with a joystick any character key selects",
         DEVICE_JOY1,
         {SCAN_A, SCAN_UP, SCAN_ENTER},
         1,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controls.control_device[1] = c.device;
        script.clear();
        script_pos = 0;
        uint32_t t = host_ticks() + 600;
        for (uint8_t k : c.keys) {
            press(t, k);
            t += 600;
        }
        slide_seen = false;
        observer = watch_slide;
        set_view(TITLE_VIEW_X, TITLE_VIEW_Y);
        EXPECT_EQ(main_menu(), c.result);
        observer = nullptr;
        EXPECT_EQ(title.menu_selection, c.selection);
        EXPECT_EQ(slide_seen, c.slides);
        EXPECT_EQ(title.menu_col, 14 + 1) << "the frame spans columns 14..33";
        EXPECT_EQ(title.menu_top, 7);
    }
}

TEST_F(FrontEnd, SoundPromptSetsTheSwitchAndPutsTheClockBack) {
    struct Case {
        const char* what;
        uint8_t answer;
        bool before, after;
    } const cases[] = {
        {"N silences", 0x31, true, false},
        {"Y turns it on", 0x15, false, true},
        {"anything else leaves it", 0x10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound_set_enabled(c.before);
        script.clear();
        script_pos = 0;
        press(host_ticks() + 800, c.answer);
        set_game_clock(5000);
        // Set directly instead of through the script, so that the poll finds the key at once. Bit
        // 7 marks it as a fresh press, as the pump would.
        input.last_key = SCAN_F2 | 0x80;
        const uint32_t host_before = host_ticks();
        EXPECT_EQ(poll_menu_keys(), 1);
        // The answer comes at 800 ms; the bound of 700 leaves some slack but still fails if the
        // prompt returns without waiting.
        EXPECT_GT(host_ticks(), host_before + 700) << "the prompt waited for the answer";
        EXPECT_EQ(game_clock(), 5000u) << "the time in the prompt does not count";
        EXPECT_EQ(speaker.sound_enabled, c.after);
        EXPECT_EQ(input.last_key, 0);
    }
    input.last_key = SCAN_A | 0x80;
    EXPECT_EQ(poll_menu_keys(), 0) << "other keys are left to the caller";
}

namespace {

// The title cycle's screens with the game clock at which each began.
struct Seen {
    int screen;
    uint32_t clock;
};
std::vector<Seen> seen;
int order_calls;
// Game-clock ticks each screen was shown at full brightness (from the end of a fade-in to the
// start of the next fade-out).
std::vector<uint32_t> bright;
bool is_bright;
uint32_t bright_from;
void record_screen() {
    // Adds an entry only when the index changes, so a screen shown over many pumps appears once
    // and a return to the title counts as a new entry.
    if (seen.empty() || seen.back().screen != title.screen_index)
        seen.push_back({title.screen_index, game_clock()});
    const bool full = ega_screen.palette_regs[0] == 4;
    if (full && !is_bright) bright_from = game_clock();
    // A bright period is added only when it ends. One that is still running when the loop returns
    // is never recorded.
    if (!full && is_bright) bright.push_back(game_clock() - bright_from);
    // Has to come last: the two checks above compare the new state with that of the previous pump
    // to find where brightness begins and ends.
    is_bright = full;
}
// Stands in for the episode's ordering screen and returns at once, so it takes no time in the
// cycle and only its calls are counted.
void fake_order_screen(int self_running) {
    ++order_calls;
    EXPECT_EQ(self_running, 1);
}

} // namespace

TEST_F(FrontEnd, TitleCycleOrderAndTiming) {
    struct Case {
        const char* what;
        bool demo_mode;
        uint32_t leave_ms; // Enter, then Enter again for New Game
        std::vector<int> screens;
        int orders;
        uint32_t ticks;
    } const cases[] = {
        {"normal: title, about, high scores, ordering, title",
         false,
         60000,
         {TITLE_SCREEN_TITLE, TITLE_SCREEN_ABOUT, TITLE_SCREEN_HIGH_SCORES, TITLE_SCREEN_ORDERING,
          TITLE_SCREEN_TITLE},
         1,
         2400},
        {"demo mode: the title only, the demos between", true, 5000, {TITLE_SCREEN_TITLE}, 0, 146},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.compat_demomode = c.demo_mode;
        install_clock_slots(c.demo_mode);
        episode_binding.ep_order_screen = fake_order_screen;
        script.clear();
        script_pos = 0;
        press(host_ticks() + c.leave_ms, SCAN_ENTER);
        press(host_ticks() + c.leave_ms + 1500, SCAN_ENTER);
        seen.clear();
        bright.clear();
        // If this stayed true from the case before, the first dark pump would record a period that
        // belongs to no screen of this case.
        is_bright = false;
        order_calls = 0;
        observer = record_screen;
        title_loop();
        observer = nullptr;
        std::vector<int> screens;
        for (const Seen& s : seen)
            screens.push_back(s.screen);
        EXPECT_EQ(screens, c.screens);
        EXPECT_EQ(order_calls, c.orders);
        // Each screen stays its time in frames at full brightness, give or take the frame in
        // which the brightness is seen; the menu's time is the last, and the first step of a
        // fade-out straight after a dark screen (the ordering stand-in) is no screen.
        std::vector<uint32_t> shown;
        // Leaves out the last period. Writing it as i + 1 < size also holds for an empty list,
        // where size() - 1 would wrap round to a huge number.
        for (size_t i = 0; i + 1 < bright.size(); ++i)
            if (bright[i] > 60) shown.push_back(bright[i]);
        // Without this, a run that recorded no periods would pass, as the loop below would have
        // nothing to check.
        ASSERT_GE(shown.size(), 3u);
        for (size_t i = 0; i < shown.size(); ++i) {
            // For 2400 ticks this accepts 2394 to 2419, for 146 it accepts 140 to 165.
            EXPECT_GE(shown[i], c.ticks - 6) << "screen " << i;
            EXPECT_LT(shown[i], c.ticks + 20) << "screen " << i;
        }
    }
}

TEST_F(FrontEnd, OrderingScreenRunsOutOnlyWhenSelfRunning) {
    struct Case {
        const char* what;
        int self_running;
        uint32_t key_ms; // Enter pressed then
        uint32_t at_least_ms, at_most_ms;
    } const cases[] = {
        // 2400 ticks are about 16.5 s; the fade-in comes first.
        {"self-running: ends after its time", 1, 60000, 16400, 17500},
        {"from the menu: stays until a key", 0, 30000, 30000, 30300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        script_pos = 0;
        const uint32_t t0 = host_ticks();
        // In the self-running case this key is due at 60 s, long after the screen should have
        // ended, so an exit caused by it would break the upper bound.
        press(t0 + c.key_ms, SCAN_ENTER);
        order_screen_1(c.self_running);
        EXPECT_GE(host_ticks() - t0, c.at_least_ms);
        EXPECT_LE(host_ticks() - t0, c.at_most_ms);
        clear_keys();
    }
}

namespace {
int32_t viewer_x = -1, viewer_y = -1;
void record_view() {
    // Keeps only the view at the first pump. Scroll positions in this test are not negative, so -1
    // can mean that nothing was recorded yet.
    if (viewer_x < 0) {
        viewer_x = playfield.scroll_x;
        viewer_y = playfield.scroll_y;
    }
}
} // namespace

TEST_F(FrontEnd, HelpScreenShowsAtTheTileAlignedViewAndPutsTheViewBack) {
    std::vector<uint8_t> help = bytes("~HELP\r\n\x1a");
    title.help_text = help.data();
    title.help_size = help.size();
    set_view(0x2345, 0x1C00);
    press(host_ticks() + 500, SCAN_ESC);
    observer = record_view;
    input.last_key = SCAN_F1 | 0x80;
    EXPECT_EQ(poll_menu_keys(), 1);
    observer = nullptr;
    EXPECT_EQ(viewer_x, 0x2000);
    EXPECT_EQ(viewer_y, 0x1000);
    EXPECT_EQ(playfield.scroll_x, 0x2345);
    EXPECT_EQ(playfield.scroll_y, 0x1C00);
    EXPECT_EQ(row_text(VIEWER_TEXT_COLUMN, 2, 4), std::string("\xc8\xc5\xcc\xd0")) << "HELP, highlighted";
}
