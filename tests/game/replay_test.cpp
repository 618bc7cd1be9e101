// Demos on the generated sample episode, headless: a level recorded through play_level with
// scripted keys replays identically, twice, to the same game state and the same picture; the
// sample DEMO0 and DEMO1 files are exactly what recording their scripts produces, and they
// play through level 1 as their scripts intend.
#include "game/replay_fixture.h"

namespace {
class Replay : public ReplayFixture {};
} // namespace

TEST_F(Replay, RecordedLevelReplaysIdenticallyTwice) {
    ASSERT_NO_FATAL_FAILURE(boot(1)); // episode 2: the pogo stick from the start
    // Walk, jump, fire, ride the pogo stick (its think reads the controls a second time
    // each frame) and bounce into the pit of hazards.
    const std::vector<SampleDemoStep> steps = {
        {10, 2, false, false}, {8, 2, true, false},   {20, 2, false, false},
        {1, 8, true, true},    {10, 8, false, false}, {1, 8, false, true},
        {30, 8, false, false}, {8, 2, false, false},  {60, 8, false, false},
    };
    const Outcome rec = record(1, steps);
    const std::vector<uint8_t> demo = recorded;
    EXPECT_EQ(demo[0], 1);
    EXPECT_EQ(rec.result, 0) << "died in the pit";
    EXPECT_GT(int(demo.size()) - 1, recorded_frames) << "two control reads in the frames on the pogo";
    const Outcome first = play(demo);
    const Outcome second = play(demo);
    EXPECT_TRUE(first == rec);
    EXPECT_TRUE(second == rec);
    EXPECT_EQ(first.picture, rec.picture);
    EXPECT_EQ(first.x, rec.x);
    EXPECT_EQ(first.ammo, rec.ammo);
}

// DEMO0 and DEMO1 of each sample episode: recording their scripts gives the files' bytes (up
// to the frame in which the level ends), and the files play level 1 through to the exit.
TEST_F(Replay, SampleDemosAreTheirScriptsAndReachTheExit) {
    for (int ep = 0; ep < 3; ep++) {
        ASSERT_NO_FATAL_FAILURE(boot(ep));
        for (int n = 0; n < 2; n++) {
            SCOPED_TRACE("episode " + std::to_string(ep + 1) + ", DEMO" + std::to_string(n));
            trace.push_back("---- episode " + std::to_string(ep + 1) + " demo " + std::to_string(n));
            const std::vector<uint8_t> file = sample_demo(ep, n);
            const Outcome rec = record(sample_demo_level(ep, n), sample_demo_script(ep, n));
            EXPECT_EQ(rec.result, 1) << "left through the exit";
            ASSERT_LE(recorded.size(), file.size());
            EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), file.begin()));
            EXPECT_LT(file.size() - recorded.size(), 30u) << "the script ends soon after the exit";
            const Outcome played = play(file);
            EXPECT_TRUE(played == rec);
            EXPECT_GT(played.score, 0);
        }
    }
}

// The trap switch past level 1's exit: the pogo button on it shakes the view for 79 frames, by
// up to 32 pixels each way, shows "Oops." and ends the level with result 3.
namespace {
std::vector<std::pair<int32_t, int32_t>> views;
void note_view() { views.emplace_back(playfield.scroll_x, playfield.scroll_y); }
} // namespace

TEST_F(Replay, TrapSwitchShakesTheLevelAndEndsIt) {
    ASSERT_NO_FATAL_FAILURE(boot(0));
    ASSERT_TRUE(load_level(1));
    const int32_t col = 44, row = 15; // the switch; its trigger lies 3 right and 5 down
    ASSERT_EQ(tile_at(col + 3, row + 5), 479);
    Actor& p = actor_tables.actors[0];
    p = Actor{};
    p.type = 1;
    p.sprite = 0;
    p.x = col << 12;
    p.y = (row << 12) - 2048;
    actor_tables.cur_actor = p;
    playfield.scroll_x = 26 << 12;
    playfield.scroll_y = 8 << 12;
    level_loop.level_result = 0;
    player_state.switch_col = col;
    player_state.switch_row = row;
    views.clear();
    playfield.frame_hook = note_view;
    use_switch();
    playfield.frame_hook = nullptr;
    EXPECT_EQ(level_loop.level_result, 3);
    ASSERT_EQ(views.size(), 79u);
    std::set<std::pair<int32_t, int32_t>> distinct(views.begin(), views.end());
    EXPECT_GT(distinct.size(), 40u) << "a different view in most frames";
    for (const auto& v : views) {
        EXPECT_LE(std::abs(v.first - (26 << 12)), 32 * 256);
        EXPECT_LE(std::abs(v.second - (8 << 12)), 32 * 256);
    }
}
