// The sample episodes' world maps and levels hold a whole game: from the start every entrance
// can be walked to, a blocking one opening once its level is done (episode 1's teleporters
// count as ways), and the levels hold what each episode's win needs.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "sample_episode/levels.h"
#include "sample_episode/parts.h"
#include "startup/episodes.h"

namespace {

bool solid(const SampleTile& t) { return t.top || t.right || t.bottom || t.left; }

// The levels whose entrances can be reached, playing every level reached until nothing more
// opens; walking goes cell by cell in the four directions.
std::set<int> reachable_levels(int episode) {
    const SampleLevel m = sample_level(episode, 80);
    const std::vector<SampleTile>& tiles = sample_tiles(episode);
    auto at = [&](int c, int r) { return size_t(r * m.width + c); };
    int start = -1;
    for (size_t i = 0; i < m.info.size() && start < 0; ++i)
        if (m.info[i] == 255) start = int(i);
    EXPECT_GE(start, 0) << "no start cell";
    std::set<int> done;
    for (;;) {
        std::vector<bool> seen(m.info.size(), false);
        std::vector<int> todo = {start};
        seen[size_t(start)] = true;
        std::set<int> reached;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            const int c = i % m.width, r = i / m.width;
            const uint16_t v = m.info[size_t(i)];
            std::vector<int> next;
            if ((v & 0x7FFF) >= 1 && (v & 0x7FFF) <= 16) reached.insert(v & 0x7FFF);
            if (episode == EPISODE_1 && (v & 0x20) && v < 0x40 && (v & 3)) {
                const SampleTeleport& t = sample_teleports()[(v & 3) - 1];
                next.push_back(int(at(t.x / 4096, t.y / 4096)));
            }
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int cc = c + s[0], rr = r + s[1];
                if (cc < 0 || rr < 0 || cc >= m.width || rr >= m.height) continue;
                next.push_back(int(at(cc, rr)));
            }
            for (int n : next) {
                const uint16_t w = m.info[size_t(n)];
                const bool blocking = (w & 0x8000) && !done.count(w & 0x7FFF);
                if (seen[size_t(n)] || solid(tiles[m.tiles[size_t(n)]]) || blocking) continue;
                seen[size_t(n)] = true;
                todo.push_back(n);
            }
        }
        if (reached == done) return done;
        done = reached;
    }
}

TEST(SampleWorldMap, EveryEntranceCanBeReachedFromTheStart) {
    for (int ep : {EPISODE_1, EPISODE_2, EPISODE_3}) {
        SCOPED_TRACE(ep);
        const std::set<int> levels = reachable_levels(ep);
        EXPECT_EQ(levels.size(), 16u);
        // Some entrances are 2 x 2 and some block the way until they are done.
        const SampleLevel m = sample_level(ep, 80);
        std::set<int> wide, blocking;
        for (int r = 0; r + 1 < m.height; ++r)
            for (int c = 0; c + 1 < m.width; ++c) {
                const uint16_t v = m.info[size_t(r * m.width + c)];
                const int n = v & 0x7FFF;
                if (n < 1 || n > 16) continue;
                if (v & 0x8000) blocking.insert(n);
                if ((m.info[size_t(r * m.width + c + 1)] & 0x7FFF) == n &&
                    (m.info[size_t((r + 1) * m.width + c)] & 0x7FFF) == n)
                    wide.insert(n);
            }
        EXPECT_FALSE(wide.empty());
        EXPECT_FALSE(blocking.empty());
    }
}

// What each episode's win needs: episode 1's four ship parts, episode 2's eight target
// machines (spawn code 7) on the levels whose deaths give them back, episode 3's level 16.
// Episode 1's second exit lands on open ground of the map.
TEST(SampleWorldMap, TheLevelsHoldWhatTheWinNeeds) {
    const std::vector<SampleTile>& tiles = sample_tiles(EPISODE_1);
    std::set<int> parts;
    for (int n = 1; n <= 16; ++n)
        for (uint16_t t : sample_level(EPISODE_1, n).tiles)
            if (tiles[t].role == ROLE_SHIP_PART) parts.insert(tiles[t].behavior);
    EXPECT_EQ(parts, (std::set<int>{11, 12, 13, 14}));

    std::set<int> target_levels;
    for (int n = 1; n <= 16; ++n)
        for (uint16_t v : sample_level(EPISODE_2, n).info)
            if (v == 7) target_levels.insert(n);
    for (int n : {4, 6, 7, 9, 11, 13, 15, 16})
        EXPECT_TRUE(target_levels.count(n)) << n;

    EXPECT_TRUE(reachable_levels(EPISODE_3).count(16));

    const SampleLevel m = sample_level(EPISODE_1, 80);
    for (int i = 0; i < 3; ++i) {
        const int c = sample_teleports()[i].x / 4096, r = sample_teleports()[i].y / 4096;
        ASSERT_TRUE(c >= 0 && r >= 0 && c < m.width && r < m.height) << i;
        EXPECT_FALSE(solid(sample_tiles(EPISODE_1)[m.tiles[size_t(r * m.width + c)]])) << i;
    }
}

} // namespace
