// The replay tests' fixture, headless on the generated sample episode: the program's own
// episode start in demo mode, a level recorded through play_level with scripted keys, and its
// playback as the title cycle does, each leaving an Outcome (game state, actors, map, picture).
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/episode_image.h"
#include "episode_data/graphics.h"
#include "episode_data/sounds.h"
#include "game/actor_types.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/episode_handlers.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/player.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/timing.h"
#include "sample_episode/levels.h"
#include "sample_episode/parts.h"
#include "sample_episode/sample_episode.h"
#include "startup/host.h"
#include "startup/program.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"
#include "support/global_state.h"

namespace {

// What a level leaves behind: the game state, the player and the map, and the picture shown.
struct Outcome {
    int result = 0;
    uint16_t lives = 0, ammo = 0;
    int32_t score = 0;
    int16_t has_pogo = 0, lights = 0;
    int32_t x = 0, y = 0;
    uint16_t sprite = 0;
    std::vector<uint16_t> map;
    std::vector<uint8_t> picture;
    std::vector<int32_t> actors; // type, x, y, sprite of every slot used
    bool operator==(const Outcome& o) const {
        return actors == o.actors && result == o.result && lives == o.lives && ammo == o.ammo &&
               score == o.score && has_pogo == o.has_pogo && lights == o.lights && x == o.x && y == o.y &&
               sprite == o.sprite && map == o.map && picture == o.picture;
    }
};

// The scripted keyboard: the frame hook (run once per refresh) holds the keys of the script's
// next frame; the two refreshes of the level start come before the first frame.
const std::vector<SampleDemoStep>* script;
int refreshes;
std::vector<std::string> trace;
bool tracing;

void hold_script_keys() {
    refreshes++;
    const int frame = refreshes - 2; // the frame whose controls are read next (0-based)
    if (tracing && frame > 0) {
        const Actor& p = actor_tables.actors[0];
        char line[160];
        std::snprintf(line, sizeof line,
                      "frame %4d  x %6d (col %5.2f) y %6d (row %5.2f) xv %4d yv %4d spr %2u lights %d score "
                      "%d keys %d%d ammo %d",
                      frame - 1, p.x, p.x / 4096.0, p.y, p.y / 4096.0, p.xv, p.yv, p.sprite,
                      player_state.lights_on, game_state.score, game_state.keys[0], game_state.keys[1],
                      game_state.ammo);
        trace.push_back(line);
    }
    std::memset(input.key_down, 0, sizeof input.key_down);
    if (frame > 1500) controls.abort_game = 1; // a script that never ends its level
    if (!script) return;
    int f = frame;
    for (const SampleDemoStep& s : *script) {
        if (f < s.frames) {
            if (s.direction < 8) input.key_down[controls.key_dir[s.direction]] = 1;
            input.key_down[controls.key_button1] = s.button1;
            input.key_down[controls.key_button2] = s.button2;
            return;
        }
        f -= s.frames;
    }
}

void no_present() { ega_screen.screen_dirty = 0; }
// The player answers every prompt at once: Enter is the latest key at each look at the
// keyboard. It closes a message tile's window; the level itself has no use for Enter.
void press_enter_pump() { input.last_key = uint16_t(SCAN_ENTER | 0x80); }

class ReplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.enter("lumo-replay"));
        tracing = std::getenv("LUMO_REPLAY_TRACE") != nullptr;
        input_reset(); // no key left over from an earlier test (an Esc would open the quit prompt)

        set_default_settings();
        settings.fullscreen = false;
        settings.output = OUTPUT_SURFACE;
        settings.vsync = false;
        settings.compat_demomode = true;
        settings.disablesndsystem = true;
        derive_display_params();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_TRUE(video_startup());
        test_state::use_32bit_desktop();
        virtual_clock_install(0);
        timing.timing_present = no_present;
        timing.timing_pump = press_enter_pump;
    }

    void TearDown() override {
        playfield.frame_hook = nullptr;
        script = nullptr;
        timing.timing_present = present_frame;
        timing.timing_pump = pump_events;
        virtual_clock_remove();
        std::memset(input.key_down, 0, sizeof input.key_down);
        controls.demo_mode = DEMO_OFF;
        // Nothing of this fixture's display or episode may outlive it.
        test_state::close_display();
        test_state::drop_episode_image();
        scratch_.leave();
        if (tracing)
            for (const std::string& l : trace)
                std::printf("%s\n", l.c_str());
        trace.clear();
    }

    // The episode start of the program, headless: the executable, the binding, the graphics
    // and the game's first reset.
    void boot(int ep) {
        const std::string data = "GAMEDATA/LUMO" + std::to_string(ep + 1);
        std::string error;
        ASSERT_TRUE(write_sample_episode(ep, data, error)) << error;
        ASSERT_TRUE(write_sample_levels(ep, data, error)) << error;
        fill_episode_info();
        startup.episode_chosen = true;
        ASSERT_TRUE(prepare_episode(ep)); // the program's own start of the episode (demo mode)
        ASSERT_EQ(startup.episode, ep);
        control_setup_defaults();
    }

    // Steps of the title cycle's demo start (playback and recording alike).
    static void demo_start() {
        controls.abort_game = 0;
        random_numbers.random_table_index = 0;
        random_seed(false);
        player_state.prev_jump = player_state.prev_pogo = 0;
        game_state.score = 0;
        game_state.life_base = 0;
        actor_tables.actors[0].x = actor_tables.actors[0].y = 0;
    }

    static Outcome outcome(int result) {
        Outcome o;
        o.result = result;
        o.lives = game_state.lives;
        o.ammo = game_state.ammo;
        o.score = game_state.score;
        o.has_pogo = game_state.has_pogo;
        o.lights = player_state.lights_on;
        o.x = actor_tables.actors[0].x;
        o.y = actor_tables.actors[0].y;
        o.sprite = actor_tables.actors[0].sprite;
        for (int k = 0; k < actor_tables.actor_count && k < MAX_ACTORS; k++) {
            const Actor& a = actor_tables.actors[k];
            o.actors.insert(o.actors.end(), {int32_t(a.type), a.x, a.y, int32_t(a.sprite)});
        }
        o.map.assign(level_map.tile_plane, level_map.tile_plane + level_map.map_width * level_map.map_height);
        // The picture last shown: the visible 320 x 200 of the shown page.
        const size_t start = size_t(ega_screen.display_start) + ega_screen.pel_pan;
        for (int r = 0; r < 200; r++)
            o.picture.insert(o.picture.end(), ega_screen.ega_pixels + start + size_t(r) * 384,
                             ega_screen.ega_pixels + start + size_t(r) * 384 + 320);
        return o;
    }

    // Records level n played by the scripted keys, the way the menu's demo recording does.
    Outcome record(int n, const std::vector<SampleDemoStep>& steps) {
        reset_game_state();
        controls.demo_mode = DEMO_RECORDING;
        controls.demo_ptr = 1;
        level_state.level_number = uint16_t(n);
        controls.demo_buffer[0] = uint8_t(n);
        demo_start();
        script = &steps;
        refreshes = 0;
        playfield.frame_hook = hold_script_keys;
        const int result = play_level(n);
        playfield.frame_hook = nullptr;
        script = nullptr;
        Outcome o = outcome(result);
        recorded.assign(controls.demo_buffer, controls.demo_buffer + controls.demo_ptr);
        recorded_frames = refreshes - 2;
        controls.demo_mode = DEMO_OFF;
        return o;
    }

    // Plays the demo bytes back as the title cycle does, keys untouched.
    Outcome play(const std::vector<uint8_t>& demo) {
        {
            std::ofstream f("DEMO7." + std::string(episode_binding.data_ext), std::ios::binary);
            f.write(reinterpret_cast<const char*>(demo.data()), std::streamsize(demo.size()));
        }
        reset_game_state();
        controls.demo_end = uint16_t(demo_file_size(7));
        load_demo(7);
        demo_start();
        script = nullptr;
        refreshes = 0;
        playfield.frame_hook = hold_script_keys; // with no script: every key up
        const int result = play_level(level_state.level_number);
        playfield.frame_hook = nullptr;
        Outcome o = outcome(result);
        controls.demo_mode = DEMO_OFF;
        return o;
    }

    std::vector<uint8_t> recorded;
    int recorded_frames = 0;
    ScratchFolder scratch_;
};

} // namespace
