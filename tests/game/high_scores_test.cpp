// The high-score file as the game uses it: created with the default table when missing, read
// back, a short file keeping the rest of the table; episode 1's ship parts in the title map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/level_map.h"
#include "game/high_scores.h"
#include "game/later_screens.h"
#include "startup/episodes.h"
#include "startup/scratch_dir.h"

namespace {

class HighScoreFile : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        high_score_state_reset();
        set_data_ext(EPISODE_3);
    }
    void TearDown() override {
        high_score_state_reset();
        set_data_ext(EPISODE_1);
        ScratchDir::TearDown();
    }
};

} // namespace

TEST_F(HighScoreFile, MissingFileIsCreatedWithTheDefaultTable) {
    load_high_scores();
    const std::vector<uint8_t> expected = write_scores(default_high_scores());
    EXPECT_EQ(std::string(expected.begin(), expected.end()), read_file("SCORES.LM3"));
    EXPECT_STREQ("Snurlile", high_score_state.high_scores.entries[4].name);
}

TEST_F(HighScoreFile, SavedTableIsReadBackAndShortFileKeepsTheRest) {
    high_score_state.high_scores = default_high_scores();
    high_score_state.high_scores.entries[0].score = 12345;
    std::strcpy(high_score_state.high_scores.entries[0].name, "Jay");
    save_high_scores();
    std::string bytes = read_file("SCORES.LM3");
    ASSERT_EQ(size_t(SCORES_SIZE), bytes.size());

    high_score_state_reset();
    load_high_scores();
    EXPECT_EQ(12345, high_score_state.high_scores.entries[0].score);
    EXPECT_STREQ("Jay", high_score_state.high_scores.entries[0].name);

    write_file("SCORES.LM3", bytes.substr(0, 6)); // one score and half of the next
    high_score_state.high_scores.entries[1].score = 77;
    load_high_scores();
    EXPECT_EQ(12345, high_score_state.high_scores.entries[0].score);
    EXPECT_EQ(77, high_score_state.high_scores.entries[1].score);
    EXPECT_EQ(6u, read_file("SCORES.LM3").size()); // a present file is not rewritten
}

// Episode 1's drawer writes each entry's ship parts as tiles into the title level's map, one
// row per entry below the view's top, and leaves the cells of missing parts alone.
TEST_F(HighScoreFile, EpisodeOneShipPartsBecomeMapTiles) {
    const int16_t w = 60, h = 40;
    std::vector<uint16_t> words(16 + 2 * size_t(w) * h, 0);
    words[0] = uint16_t(w);
    words[1] = uint16_t(h);
    words[7] = uint16_t(w * h * 2);
    LevelFileLayout layout;
    layout.words = words.size();
    layout.declared_bytes = uint32_t(words.size() * 2);
    layout.width = w;
    layout.height = h;
    layout.plane_bytes = int16_t(w * h * 2);
    layout.info_offset = 16 + size_t(w) * h;
    level_map_install(words.data(), layout);
    playfield_reset();
    playfield.scroll_x = 20 * 4096 + 100; // tile column 20, row 3
    playfield.scroll_y = 3 * 4096 + 4095;
    HighScoreEntry& e1 = high_score_state.high_scores.entries[1];
    e1.parts[0] = 1; // behaviour 11
    e1.parts[2] = 1; // behaviour 14
    HighScoreEntry& e6 = high_score_state.high_scores.entries[6];
    e6.parts[1] = e6.parts[3] = 1; // behaviours 12 and 13
    high_score_drawer_1();
    EXPECT_EQ(222, tile_at(34, 8)); // entry 1 -> map row 3 + 4 + 1, tile 221 + 1
    EXPECT_EQ(0, tile_at(35, 8));
    EXPECT_EQ(0, tile_at(36, 8));
    EXPECT_EQ(246, tile_at(37, 8));
    EXPECT_EQ(0, tile_at(34, 13));
    EXPECT_EQ(239, tile_at(35, 13)); // entry 6: 6 mod 4 = 2
    EXPECT_EQ(243, tile_at(36, 13));
    EXPECT_EQ(0, tile_at(37, 13));
    level_map_reset();
    playfield_reset();
}
