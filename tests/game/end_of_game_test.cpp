// The end of a game: a score that makes the table asks for a name at its place and saves the
// table; one that does not changes nothing. Keys come through the waits' event pump on the
// virtual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/high_scores.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"

namespace {

// Runs end_of_game against a table of known scores and checks the entries and the saved file it
// leaves. The fixture points the episode binding at the small tables declared here, installs a
// virtual clock and hooks scripted_pump into the timing waits. A test sets game_state, queues keys
// with press where a name is expected, and makes the call; the prompt gets its keys as the clock
// reaches their times.
uint8_t ascii_table[128];
uint8_t class_table[256];
uint8_t palettes[4][17];

struct KeyEvent {
    uint32_t at_ms;
    uint8_t scan;
    bool down;
};
std::vector<KeyEvent> script;
size_t script_pos;

// Plays the events that are due and stops at the first that is not, so the script must be in time
// order. last_key changes on presses alone and holds just one: two presses due in the same call
// would leave only the second.
void scripted_pump() {
    while (script_pos < script.size() && script[script_pos].at_ms <= host_ticks()) {
        const KeyEvent& k = script[script_pos++];
        input.key_down[k.scan] = k.down;
        if (k.down) input.last_key = uint16_t(k.scan | 0x80);
    }
}
void no_present() { ega_screen.screen_dirty = 0; }
// The release follows 120 ms later, so calls must be at least that far apart to keep the script
// sorted; the tests leave 300 ms or more.
void press(uint32_t t, uint8_t scan) {
    script.push_back({t, scan, true});
    script.push_back({t + 120, scan, false});
}

class EndOfGame : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        gfx.font.assign(256 * 64, 1);
        gfx.char_count = 256;
        ega_screen.draw_offset = 384 * 32;
        std::memset(ascii_table, 0, sizeof ascii_table);
        ascii_table[0x24] = 'j';
        ascii_table[0x18] = 'o';
        ascii_table[SCAN_ENTER] = 13;
        ascii_table[SCAN_ESC] = 27;
        episode_binding.scan_to_ascii = ascii_table;
        for (int c = 'a'; c <= 'z'; c++)
            class_table[c] = 8;
        episode_binding.char_class = class_table;
        for (int k = 0; k < 4; ++k) {
            std::memset(palettes[k], k + 1, 17);
            episode_binding.fade_palette[k] = palettes[k];
        }
        set_data_ext(EPISODE_1);
        startup.episode = EPISODE_1;
        for (uint16_t& a : input.joy_axes)
            a = 250;
        high_score_state_reset();
        high_score_state.high_scores = default_high_scores();
        // Scores run from 700 down to 100 in the seventh entry, which gives a test's score a known
        // place.
        for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i)
            high_score_state.high_scores.entries[i].score = 700 - 100 * i;
        script.clear();
        script_pos = 0;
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
        title_reset();
        playfield_reset();
        input_reset();
        controls_reset();
        speaker_reset();
        game_state_reset();
        high_score_state_reset();
        startup.episode = EPISODE_1;
        gfx.font.clear();
        gfx.char_count = 0;
        ScratchDir::TearDown();
    }
};

} // namespace

TEST_F(EndOfGame, AQualifyingScoreTakesItsPlaceWithTheTypedName) {
    game_state.score = 450; // beats 400: fourth place
    game_state.ship_parts[1] = 1;
    game_state.targets_hit[0] = game_state.targets_hit[5] = 1;
    press(1500, 0x24);
    press(1800, 0x18);
    press(2100, SCAN_ENTER);
    end_of_game();
    const HighScoreTable& t = high_score_state.high_scores;
    EXPECT_STREQ("JO", t.entries[3].name); // the line editor upper-cases
    EXPECT_EQ(450, t.entries[3].score);
    EXPECT_EQ(1, t.entries[3].parts[1]);
    EXPECT_EQ(2, t.entries[3].targets);
    EXPECT_EQ(400, t.entries[4].score); // moved down
    EXPECT_EQ(200, t.entries[6].score); // the old last (100) dropped
    // Serialises the table again after the call, so the file must already hold the typed name and
    // the shifted entries.
    const std::vector<uint8_t> saved = write_scores(t);
    EXPECT_EQ(std::string(saved.begin(), saved.end()), read_file("SCORES.LM1"));
    EXPECT_EQ(0, game_state.on_world_map);
}

TEST_F(EndOfGame, AScoreEqualToTheLastDoesNotQualify) {
    // The last entry also holds 100, and only a higher score gets in. No key is scripted, so a
    // name prompt here would get no Enter to end it.
    game_state.score = 100;
    const std::vector<uint8_t> before = write_scores(high_score_state.high_scores);
    end_of_game();
    EXPECT_EQ(before, write_scores(high_score_state.high_scores));
    EXPECT_EQ("", read_file("SCORES.LM1"));
}

// Thirteen letters typed: the name keeps twelve and its terminator; a new best score moves all
// entries down.
TEST_F(EndOfGame, TheNameHoldsTwelveCharacters) {
    game_state.score = 5000;
    for (int i = 0; i < 13; ++i)
        press(uint32_t(1500 + 300 * i), 0x24);
    press(6000, SCAN_ENTER);
    end_of_game();
    const HighScoreTable& t = high_score_state.high_scores;
    // Compares 13 bytes, the twelve letters and the literal's terminator, so a thirteenth J would
    // fail.
    EXPECT_EQ(0, std::memcmp(t.entries[0].name, "JJJJJJJJJJJJ", 13));
    EXPECT_EQ(5000, t.entries[0].score);
    EXPECT_EQ(700, t.entries[1].score);
    EXPECT_EQ(200, t.entries[6].score);
}

// The game's flags are those of behaviours 11 to 14; the entry keeps them in the slot order
// 11, 12, 14, 13.
TEST_F(EndOfGame, ShipPartsGoIntoTheEntrysSlotOrder) {
    struct Row {
        int game_flag, entry_slot;
    } rows[] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.game_flag);
        // A fresh table each round keeps the previous round's 5000 from already holding entry 0.
        // With the flags cleared as well, just one is set: flag 2 must give parts 0, 0, 0, 1.
        high_score_state.high_scores = default_high_scores();
        for (int16_t& s : game_state.ship_parts)
            s = 0;
        game_state.ship_parts[r.game_flag] = 1;
        game_state.score = 5000;
        script.clear();
        script_pos = 0;
        // Counted from the present time, because the clock has run on through the earlier rounds.
        press(host_ticks() + 1500, SCAN_ENTER);
        end_of_game();
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(high_score_state.high_scores.entries[0].parts[s], s == r.entry_slot ? 1 : 0) << s;
    }
}
