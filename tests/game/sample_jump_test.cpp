// How high and how far the hero jumps with the jump key held for as long as a person holds it
// (150 to 400 ms), standing and running, on a flat floor of the sample episode's tiles: the
// sample levels' steps and gaps are laid out within the smallest of these (gen_levels.cpp,
// playable_level), so that no route needs a press timed to the frame.
#include <algorithm>
#include <cstdio>

#include "game/replay_fixture.h"

namespace {

struct JumpScript {
    uint32_t begin_ms = 0;       // the level's first look at the keyboard
    uint32_t run_ms = 0;         // right held from 1 s in for this long before the jump key
    uint32_t jump_ms = 0;        // the jump key's press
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

    // Level 4 with everything above its floor cleared: a flat run from the start.
    void flat_level() {
        SampleLevel l = sample_level(EPISODE_1, 4);
        const int ground = l.height - 5;
        for (int r = 2; r < ground; r++)
            for (int c = 2; c < l.width - 2; c++) {
                l.tiles[size_t(r) * l.width + c] = 143;
                if (l.info[size_t(r) * l.width + c] != 255) l.info[size_t(r) * l.width + c] = 0;
            }
        for (int c = 2; c < l.width - 2; c++)
            l.tiles[size_t(ground) * l.width + c] = l.tiles[size_t(ground + 1) * l.width + c];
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

TEST_F(SampleJump, Measure) {
    settings.compat_demomode = false;
    ASSERT_NO_FATAL_FAILURE(boot(EPISODE_1));
    flat_level();
    for (bool running : {false, true})
        for (uint32_t ms : {150u, 200u, 250u, 300u, 400u}) {
            const Track t = jump(running, ms);
            std::printf("%s %3u ms: rise %.2f reach %.2f again %d\n", running ? "run  " : "stand", ms,
                        (t.ground_y - t.min_y) / 4096.0, (t.land_x - t.takeoff_x) / 4096.0, t.jumped_again);
        }
}

} // namespace
