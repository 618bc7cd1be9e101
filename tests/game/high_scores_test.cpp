// The high-score file as the game uses it: created with the default table when missing, read
// back, a short file keeping the rest of the table; episode 1's ship parts in the title map.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

namespace {

// Runs body in a child process as nobody when the tests run as root (root reads any file); the
// child's exit status, 90 when the privileges could not be dropped.
int as_user(bool (*body)()) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A table of seven real scores, then bytes of something else.
std::string real_table_then(size_t total) {
    HighScoreTable t = default_high_scores();
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        t.entries[i].score = 7000 - 1000 * i;
        std::snprintf(t.entries[i].name, sizeof t.entries[i].name, "Player %d", i + 1);
    }
    const std::vector<uint8_t> bytes = write_scores(t);
    std::string file(bytes.begin(), bytes.end());
    file.resize(total, '\x5A');
    return file;
}

} // namespace

// A file longer than the table is read for the table's bytes and left as it is.
TEST_F(HighScoreFile, ALongFileIsReadForTheTablesBytes) {
    const std::string file = real_table_then(5000);
    write_file("SCORES.LM3", file);
    testing::internal::CaptureStderr();
    load_high_scores();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(7000, high_score_state.high_scores.entries[0].score);
    EXPECT_EQ(1000, high_score_state.high_scores.entries[6].score);
    EXPECT_STREQ("Player 7", high_score_state.high_scores.entries[6].name);
    EXPECT_EQ(file, read_file("SCORES.LM3"));
}

// A file that is there but cannot be read still holds the player's table: the defaults are
// shown, a warning names the file, and nothing ever writes over it in this run.
TEST_F(HighScoreFile, AFileThatCannotBeReadIsLeftAsItIs) {
    ASSERT_EQ(symlink("SCORES.LM3", "SCORES.LM3"), 0); // a link to itself
    testing::internal::CaptureStderr();
    load_high_scores();
    high_score_state.high_scores.entries[0].score = 99999;
    save_high_scores();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, log.find("Warning: Couldn't read the high-score file SCORES.LM3: "));
    EXPECT_NE(std::string::npos, log.find("; it will be left as it is.\n"));
    EXPECT_STREQ("Fobby", high_score_state.high_scores.entries[0].name);
    EXPECT_TRUE(std::filesystem::is_symlink("SCORES.LM3"));
    EXPECT_EQ((std::vector<std::string>{"SCORES.LM3"}), listing());

    // Without read permission (but with write permission, so only the reader's care keeps it).
    std::filesystem::remove("SCORES.LM3");
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    const std::string file = real_table_then(SCORES_SIZE);
    write_file("SCORES.LM3", file);
    ASSERT_EQ(chmod("SCORES.LM3", 0200), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown("SCORES.LM3", 65534, 65534), 0);
    }
    const int status = as_user([] {
        load_high_scores();
        const bool defaults = high_score_state.high_scores.entries[0].score == 100;
        high_score_state.high_scores.entries[0].score = 99999;
        save_high_scores();
        return defaults && high_score_state.file_unreadable;
    });
    EXPECT_NE(90, status) << "could not drop root's privileges";
    EXPECT_EQ(0, status);
    ASSERT_EQ(chmod("SCORES.LM3", 0644), 0);
    EXPECT_EQ(file, read_file("SCORES.LM3"));
}
