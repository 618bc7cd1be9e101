// The high-score file: its 203-byte column layout, short files read as far as they go, the
// default table and the rank a score takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "episode_data/scores_format.h"

namespace {

// Checks the high-score table in memory against its file form, and the ranking that works on it.
// The file stores columns rather than entries: seven 4-byte scores, four columns of parts, then
// targets, reserved words and 13-byte names, which comes to 28 + 56 + 14 + 14 + 91 = 203 bytes.
// The sample table gives the entries distinct values, so a swapped column or row shows up in the
// written bytes.
HighScoreTable sample_table() {
    HighScoreTable t;
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        HighScoreEntry& e = t.entries[i];
        // The first five scores exceed 65535, so a score cut to 16 bits would be noticed.
        e.score = 70000 - 1000 * i;
        for (int s = 0; s < 4; ++s)
            e.parts[s] = uint16_t(s == i % 4);
        e.targets = uint16_t(i);
        e.reserved = uint16_t(0x100 + i);
        std::snprintf(e.name, sizeof e.name, "Name%d", i);
    }
    t.entries[6].score = -5;
    // Twelve letters fill the 13-byte name field up to its closing zero.
    std::memcpy(t.entries[6].name, "TwelveLetter", 12);
    return t;
}

// Compares the written bytes, so two tables are equal when they would give the same file.
bool same(const HighScoreTable& a, const HighScoreTable& b) { return write_scores(a) == write_scores(b); }

} // namespace

TEST(ScoresFormat, LayoutColumnByColumn) {
    const HighScoreTable t = sample_table();
    const std::vector<uint8_t> b = write_scores(t);
    ASSERT_EQ(size_t(SCORES_SIZE), b.size());
    EXPECT_EQ(0x70, b[0]); // 70000 = 0x11170
    EXPECT_EQ(0x11, b[1]);
    EXPECT_EQ(0x01, b[2]);
    EXPECT_EQ(0x00, b[3]);
    EXPECT_EQ(0xFB, b[24]); // entry 6: -5
    EXPECT_EQ(0xFF, b[27]);
    // Parts: slot 0 of entries 0..6 first; entry 0 and 4 have slot 0, entry 1 and 5 slot 1 ...
    for (int slot = 0; slot < 4; ++slot)
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(slot == i % 4 ? 1 : 0, b[28 + 14 * slot + 2 * i]) << slot << " " << i;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(i, b[84 + 2 * i]);
        EXPECT_EQ(i, b[98 + 2 * i]);
        // The reserved words are 0x100 plus the entry number: the low byte is the number and the
        // high byte is 1.
        EXPECT_EQ(1, b[99 + 2 * i]);
    }
    EXPECT_EQ(0, std::memcmp(&b[112], "Name0\0\0\0\0\0\0\0\0", 13));
    EXPECT_EQ(0, std::memcmp(&b[112 + 6 * 13], "TwelveLetter\0", 13));
    HighScoreTable back;
    EXPECT_EQ(size_t(SCORES_SIZE), read_scores(b.data(), b.size(), back));
    EXPECT_TRUE(same(t, back));
}

// A short file fills the table up to the last whole value; the rest keeps its contents.
TEST(ScoresFormat, ShortFilesReadAsFarAsTheyGo) {
    const std::vector<uint8_t> full = write_scores(sample_table());
    const std::vector<uint8_t> before = write_scores(default_high_scores());
    for (size_t n = 0; n <= full.size(); ++n) {
        HighScoreTable t = default_high_scores();
        const size_t used = read_scores(full.data(), n, t);
        // The unit depends on the column reached: 27 bytes count as 24, 29 as 28, and 130 as 112 +
        // 13 = 125, because a name is taken whole or not at all.
        size_t whole = n < 28 ? n / 4 * 4 : n < 112 ? n / 2 * 2 : 112 + (n - 112) / 13 * 13;
        EXPECT_EQ(whole, used) << n;
        const std::vector<uint8_t> got = write_scores(t);
        for (size_t i = 0; i < full.size(); ++i)
            ASSERT_EQ(i < whole ? full[i] : before[i], got[i]) << "length " << n << " byte " << i;
    }
}

TEST(ScoresFormat, DefaultTable) {
    const HighScoreTable t = default_high_scores();
    const char* const names[7] = {"Fobby", "Snurlile", "Zzapp!", "Fobby", "Snurlile", "Zzapp!", "Fobby"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(100, t.entries[i].score);
        EXPECT_STREQ(names[i], t.entries[i].name);
        EXPECT_EQ(0, t.entries[i].targets + t.entries[i].reserved + t.entries[i].parts[0] +
                         t.entries[i].parts[3]);
    }
}

TEST(ScoresFormat, PlaceAndInsertionAtEveryRank) {
    HighScoreTable t;
    for (int i = 0; i < 7; ++i) {
        t.entries[i].score = 700 - 100 * i; // 700 .. 100
        t.entries[i].name[0] = char('A' + i);
    }
    struct Case {
        int32_t score;
        int place;
    };
    // A tie ranks below the existing entry: 700 takes place 1, and 100 ties with the last entry
    // and gets none.
    const Case cases[] = {{701, 0}, {700, 1}, {601, 1}, {350, 4}, {101, 6}, {100, -1}, {-7, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.place, high_score_place(t, c.score)) << c.score;
        if (c.place < 0) continue;
        // Work on a copy, so that each case starts from the same seven entries.
        HighScoreTable u = t;
        make_high_score_room(u, c.place);
        for (int i = 0; i < 7; ++i) {
            // Entries from the new place on move down one and the last drops out: for place 4, E
            // goes to 5, F to 6 and G is lost.
            const int from = i < c.place ? i : i - 1;
            if (i == c.place)
                EXPECT_EQ(0, u.entries[i].name[0]);
            else
                EXPECT_EQ('A' + from, u.entries[i].name[0]) << c.score << " " << i;
        }
    }
}
