// The hint messages: which levels have one, their line counts and widths per episode, and the
// two lines of who speaks followed by an empty line; the window they open, which only Enter
// closes, with game time standing still; and episode 2's closing scene.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "episode_data/level_map.h"
#include "game/episode_messages.h"
#include "game/level.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "sample_episode/levels.h"
#include "startup/episodes.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"

namespace {

TEST(EpisodeMessages, LevelsLineCountsAndWidths) {
    struct Row {
        int episode, level, lines;
    } rows[] = {
        {EPISODE_1, 2, 7},   {EPISODE_1, 6, 7},  {EPISODE_1, 9, 7}, {EPISODE_1, 10, 7}, {EPISODE_1, 12, 7},
        {EPISODE_1, 11, 4},  {EPISODE_1, 15, 6}, {EPISODE_1, 1, 0}, {EPISODE_1, 16, 0}, {EPISODE_2, 8, 8},
        {EPISODE_2, 10, 11}, {EPISODE_2, 2, 0},  {EPISODE_3, 8, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.episode * 100 + r.level);
        startup.episode = r.episode;
        const char* const* lines = message_lines(r.level);
        int n = 0;
        for (; lines[n]; ++n)
            EXPECT_LE(std::strlen(lines[n]), r.episode == EPISODE_1 ? 21u : 22u) << lines[n];
        EXPECT_EQ(n, r.lines);
        if (n) {
            EXPECT_GT(std::strlen(lines[0]), 0u);
            EXPECT_GT(std::strlen(lines[1]), 0u);
            EXPECT_STREQ(lines[2], "");
        }
    }
    startup.episode = EPISODE_1;
}

uint8_t ascii_table[128];
uint8_t palettes[4][17];

struct KeyEvent {
    uint32_t at_ms;
    uint8_t scan;
};
std::vector<KeyEvent> script;
size_t script_pos;
uint32_t enter_seen_ms; // when the scripted Enter was pushed

// Key presses pushed through the emulated input at their times, as the event pump does.
void scripted_pump() {
    while (script_pos < script.size() && script[script_pos].at_ms <= host_ticks()) {
        const KeyEvent& k = script[script_pos++];
        input.last_key = uint16_t(k.scan | 0x80);
        if (k.scan == SCAN_ENTER) enter_seen_ms = host_ticks();
    }
}
void no_present() { ega_screen.screen_dirty = 0; }

class MessageScreens : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        gfx.font.assign(256 * 64, 1);
        gfx.char_count = 256;
        gfx.sprite_table.assign(160 * 4, SpriteEntry{});
        for (SpriteEntry& e : gfx.sprite_table) {
            e.width = 2;
            e.height = 16;
        }
        ega_screen.draw_offset = 384 * 32;
        std::memset(ascii_table, 0, sizeof ascii_table);
        ascii_table[SCAN_SPACE] = ' ';
        ascii_table[SCAN_ENTER] = 13;
        ascii_table[SCAN_ESC] = 27;
        episode_binding.scan_to_ascii = ascii_table;
        for (int k = 0; k < 4; ++k) {
            std::memset(palettes[k], k + 1, 17);
            episode_binding.fade_palette[k] = palettes[k];
        }
        settings.disablesndsystem = true;
        script.clear();
        script_pos = 0;
        enter_seen_ms = 0;
        virtual_clock_install(1000);
        timing.timing_present = no_present;
        timing.timing_pump = scripted_pump;
        start_emulated_time(70086);
        install_clock_slots(true);
    }
    void TearDown() override {
        virtual_clock_remove();
        timing_reset();
        episode_binding_reset();
        text_window_reset();
        title_reset();
        playfield_reset();
        input_reset();
        speaker_reset();
        level_state_reset();
        startup.episode = EPISODE_1;
        gfx = DecodedGraphics{};
        ScratchDir::TearDown();
    }
};

// The window is drawn at once round the centre with the episode's size; Space and Esc leave
// it open, Enter closes it; the game clock is put back as it was before.
TEST_F(MessageScreens, MessageWindowClosesOnlyOnEnterAndStopsGameTime) {
    struct Row {
        int episode;
        uint16_t level;
        uint16_t width, height;
    } rows[] = {
        {EPISODE_1, 2, 21, 10},
        {EPISODE_1, 3, 21, 10}, // no message: the empty window with its prompt
        {EPISODE_2, 10, 22, 13},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.episode * 100 + r.level);
        startup.episode = r.episode;
        level_state.level_number = r.level;
        set_game_clock(5000);
        const uint32_t t0 = host_ticks();
        script = {{t0 + 300, SCAN_SPACE}, {t0 + 600, SCAN_ESC}, {t0 + 900, SCAN_ENTER}};
        script_pos = 0;
        message_window();
        EXPECT_EQ(script_pos, 3u);
        EXPECT_GE(host_ticks(), enter_seen_ms);
        EXPECT_EQ(game_clock(), 5000u);
        EXPECT_EQ(text_window.window_right - text_window.window_left, r.width + 1);
        EXPECT_EQ(text_window.window_bottom - text_window.window_top, r.height + 1);
        EXPECT_EQ(text_window.window_left, text_window.window_center_x - r.width / 2);
        EXPECT_EQ(input.last_key, 0) << "the keys are cleared";
    }
}

// A level 81 standing in for the episode's own: the scene's sweep ends on the planet, the
// 3 x 3 cells at columns 47..49, rows 22..24 become tile 155; Esc pressed before the sweep
// ends it at once, with the view where it started.
TEST_F(MessageScreens, ClosingSceneSweepsExplodesAndStopsOnEsc) {
    startup.episode = EPISODE_2;
    SampleLevel level;
    level.width = 64;
    level.height = 34;
    level.tiles.assign(size_t(64 * 34), 1);
    level.info.assign(size_t(64 * 34), 0);
    const std::vector<uint8_t> file = encode_level_file(level);
    struct Row {
        bool esc;
        int32_t scroll_x, scroll_y;
        uint16_t cell_tile;
    } rows[] = {
        {false, 0x29000, 0x11000, 155},
        {true, 0, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.esc);
        ASSERT_TRUE(load_level_bytes(file.data(), file.size(), "level 81"));
        script.clear();
        script_pos = 0;
        if (r.esc) script.push_back({host_ticks() + 100, SCAN_ESC});
        input.last_key = 0;
        closing_scene(); // LEVEL81 is missing here: the map stays as loaded
        EXPECT_EQ(playfield.scroll_x, r.scroll_x);
        EXPECT_EQ(playfield.scroll_y, r.scroll_y);
        for (int c = 47; c <= 49; ++c)
            for (int row = 22; row <= 24; ++row)
                EXPECT_EQ(tile_at(c, row), r.cell_tile) << c << "," << row;
        EXPECT_EQ(tile_at(46, 22), 1);
    }
}

} // namespace
