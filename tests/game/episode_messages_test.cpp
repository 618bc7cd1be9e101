// The hint messages: which levels have one, their line counts and widths per episode, and the
// two lines of who speaks followed by an empty line.
#include <gtest/gtest.h>

#include <cstring>

#include "game/episode_messages.h"
#include "startup/episodes.h"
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

} // namespace
