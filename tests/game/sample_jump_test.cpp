// How high and how far the hero jumps with the jump key held for as long as a person holds it
// (150 to 400 ms), standing and running, on a flat floor of the sample episode's tiles: the
// sample levels' steps and gaps are laid out within the smallest of these (gen_levels.cpp,
// playable_level), so that no route needs a press timed to the frame.
#include <algorithm>
#include <string>

#include "game/replay_fixture.h"
#include "sample_episode/parts.h"

namespace {

struct JumpScript {
    uint32_t begin_ms = 0; // the level's first look at the keyboard
    uint32_t run_ms = 0;   // right held from 1 s in for this long before the jump key
    uint32_t jump_ms = 0;  // the jump key's press
    bool running = false;
} jump_script;

// Keys by the host clock: nothing for the first second (the hero lands on the floor), then
// right (running jumps) and the jump key; the level ends 2.5 s later.
void jump_pump() {
    const uint32_t now = host_ticks();
    if (jump_script.begin_ms == 0) jump_script.begin_ms = now;
    const uint32_t t = now - jump_script.begin_ms;
    std::memset(input.key_down, 0, sizeof input.key_down);
    const uint32_t jump_at = 1000 + jump_script.run_ms;
    if (jump_script.running && t >= 1000) input.key_down[controls.key_dir[2]] = 1;
    if (t >= jump_at && t < jump_at + jump_script.jump_ms) input.key_down[controls.key_button1] = 1;
    if (t >= jump_at + 2500) controls.abort_game = 1;
}

struct Track {
    int32_t ground_y = 0, min_y = 0, takeoff_x = 0, land_x = 0;
    bool in_air = false, landed = false, jumped_again = false;
} track;

void track_frame() {
    const Actor& p = actor_tables.actors[0];
    if (host_ticks() - jump_script.begin_ms < 1000 + jump_script.run_ms) return;
    const bool air = p.think == player_air;
    if (air && !track.in_air && !track.landed) {
        track.ground_y = p.y;
        track.min_y = p.y;
        track.takeoff_x = p.x;
    }
    if (air && track.landed) track.jumped_again = true;
    if (air) track.min_y = std::min(track.min_y, p.y);
    if (!air && track.in_air && !track.landed) {
        track.landed = true;
        track.land_x = p.x;
    }
    track.in_air = air;
}

class SampleJump : public ReplayFixture {
protected:
    void TearDown() override {
        timing.timing_pump = press_enter_pump;
        ReplayFixture::TearDown();
        controls.abort_game = 0;
    }

    // Level 4 with everything above its floor cleared: a flat run from the start; with
    // items_row > 0, a points item in every cell of that many rows above the floor from column 6.
    void flat_level(int items_row = 0) {
        SampleLevel l = sample_level(EPISODE_1, 4);
        const int ground = l.height - 5;
        for (int r = 2; r < ground; r++)
            for (int c = 2; c < l.width - 2; c++) {
                l.tiles[size_t(r) * l.width + c] = 143;
                if (l.info[size_t(r) * l.width + c] != 255) l.info[size_t(r) * l.width + c] = 0;
            }
        for (int c = 2; c < l.width - 2; c++)
            l.tiles[size_t(ground) * l.width + c] = l.tiles[size_t(ground + 1) * l.width + c];
        if (items_row > 0) {
            const std::vector<SampleTile>& tiles = sample_tiles(EPISODE_1);
            uint16_t item = 0;
            while (item < tiles.size() && tiles[item].role != ROLE_POINTS)
                ++item;
            for (int c = 6; c < l.width - 2; c++) // clear of the hero's fall at the start
                l.tiles[size_t(ground - items_row) * l.width + c] = item;
        }
        const std::vector<uint8_t> bytes = encode_level_file(l);
        std::ofstream f("GAMEDATA/LUMO1/LEVEL04.LM1", std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    Track jump(bool running, uint32_t jump_ms) {
        reset_game_state();
        level_state.level_number = 4;
        jump_script = {};
        jump_script.running = running;
        jump_script.run_ms = running ? 600 : 0;
        jump_script.jump_ms = jump_ms;
        track = {};
        timing.timing_pump = jump_pump;
        playfield.frame_hook = track_frame;
        play_level(4);
        playfield.frame_hook = nullptr;
        controls.abort_game = 0;
        return track;
    }
};

// The things on the way that the hero has to touch: keys and ship parts, by their columns on
// the row above the floor.
bool must_touch(int episode, uint16_t tile) {
    const std::vector<SampleTile>& tiles = sample_tiles(episode);
    return tile < tiles.size() && (tiles[tile].role == ROLE_KEY || tiles[tile].role == ROLE_SHIP_PART);
}

// Running jumps with the jump key held 150 and 400 ms, measured on a flat floor; then every
// playable level, in every episode, against them: nothing on the way from the start to the
// locked door stands in the hero's way (no step or wall to climb, which a 150 ms press cannot
// do), each pit is cleared by the shortest jump started up to a tile before its edge, and the
// longest jump from its edge lands short of the next pit and of the key and ship part beyond it.
TEST_F(SampleJump, EveryJumpOfTheLevelsWorksHeld150To400Ms) {
    settings.compat_demomode = false;
    ASSERT_NO_FATAL_FAILURE(boot(EPISODE_1));
    flat_level();
    double reach[2], rise[2];
    const uint32_t hold[2] = {150, 400};
    for (int i = 0; i < 2; i++) {
        const Track t = jump(true, hold[i]);
        ASSERT_TRUE(t.landed) << hold[i] << " ms";
        EXPECT_FALSE(t.jumped_again) << hold[i] << " ms";
        reach[i] = (t.land_x - t.takeoff_x) / 4096.0;
        rise[i] = (t.ground_y - t.min_y) / 4096.0;
    }
    EXPECT_LT(rise[0], 1.0) << "a 150 ms press climbs a whole tile: the levels could have steps";
    EXPECT_GT(rise[1], rise[0]);
    for (int episode : {EPISODE_1, EPISODE_2, EPISODE_3})
        for (int n = 1; n <= 16; n++) {
            const SampleLevel l = sample_level(episode, n);
            const std::vector<SampleTile>& tiles = sample_tiles(episode);
            const int ground = l.height - 5;
            auto at = [&](int c, int r) { return l.tiles[size_t(r) * l.width + c]; };
            auto role = [&](int c, int r) {
                return at(c, r) < tiles.size() ? tiles[at(c, r)].role : uint16_t(ROLE_BACKDROP);
            };
            // A cell of the floor's top row that the hero cannot stand on.
            auto open = [&](int c) { return at(c, ground) >= tiles.size() || tiles[at(c, ground)].top == 0; };
            const std::string where =
                "episode " + std::to_string(episode + 1) + " level " + std::to_string(n);
            int door = 0;
            for (int c = 3; c < l.width - 2 && !door; c++)
                if (role(c, ground - 2) == ROLE_DOOR_TOP) door = c;
            ASSERT_GT(door, 3) << where << ": no locked door";
            for (int c = 3; c < door; c++)
                for (int r = ground - 2; r < ground; r++) {
                    const SampleTile& t = tiles[at(c, r)];
                    EXPECT_TRUE(t.left == 0 && t.right == 0)
                        << where << ": tile " << at(c, r) << " at (" << c << ", " << r << ") blocks the way";
                }
            std::vector<int> pit_starts, pit_ends, targets;
            for (int c = 3; c < door; c++) {
                if (open(c) && !open(c - 1)) pit_starts.push_back(c);
                if (!open(c) && open(c - 1)) pit_ends.push_back(c);
                if (must_touch(episode, at(c, ground - 1))) targets.push_back(c);
            }
            ASSERT_EQ(pit_starts.size(), n == 2 ? 1u : 2u) << where;
            ASSERT_EQ(pit_ends.size(), pit_starts.size()) << where;
            ASSERT_FALSE(targets.empty()) << where << ": no key on the floor";
            for (size_t i = 0; i < pit_starts.size(); i++) {
                const int width = pit_ends[i] - pit_starts[i];
                EXPECT_LT(width + 1, reach[0]) << where << ": pit " << i << " is too wide for a short jump";
                int next = l.width;
                if (i + 1 < pit_starts.size()) next = pit_starts[i + 1];
                for (int c : targets)
                    if (c >= pit_ends[i]) next = std::min(next, c);
                EXPECT_GT(next - pit_starts[i], reach[1])
                    << where << ": a long jump over pit " << i << " reaches column " << next;
            }
        }
}

// Levels from 3 on hang their items three rows above the floor: a run under them takes none, a
// running jump with the key held 200 ms or more takes some.
TEST_F(SampleJump, ItemsThreeRowsUpAreTakenByAJumpAndNotByAWalk) {
    settings.compat_demomode = false;
    ASSERT_NO_FATAL_FAILURE(boot(EPISODE_1));
    flat_level(3);
    for (uint32_t hold : {0u, 200u, 400u}) {
        const Track t = jump(true, hold);
        if (hold == 0) {
            EXPECT_EQ(game_state.score, 0) << "a run under the items took some";
        } else {
            EXPECT_TRUE(t.landed) << hold << " ms";
            EXPECT_GT(game_state.score, 0) << "a " << hold << " ms jump took no item";
        }
    }
}

} // namespace
