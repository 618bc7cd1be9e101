// The level loop, run headless on the virtual clock with a level file of our own: the start
// position of the view, the frame order and frame lengths, how a level ends and what dying takes
// back, a demo recorded through a level and played back to the end of its data; and the view
// following the player.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/player.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/timing.h"
#include "sample_episode/levels.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"
#include "support/global_state.h"

namespace {

constexpr int tile_total = 4;
constexpr uint16_t FLOOR = 1;
uint16_t solid[tile_total] = {0, 1, 0, 0};
uint16_t nothing[tile_total] = {0, 0, 0, 0};
uint16_t anim_identity[tile_total + 3] = {0, 1, 2, 3, 4, 5, 6};

enum : uint8_t { KEY_RIGHT = 0x4D, KEY_CTRL = 0x1D };

// What the test's own creature and effect saw, frame by frame.
std::vector<std::string> order;
std::vector<uint16_t> ticks_seen;
std::vector<int32_t> player_x_seen;
int end_after_frames;    // the creature ends the level after this many frames (0: never)
int16_t end_with_result; // with this level result, or -1: by removing the player
int story_shown;

void creature_think() {
    order.push_back("think");
    ticks_seen.push_back(playfield.frame_ticks);
    player_x_seen.push_back(actor_tables.actors[0].x);
    if (end_after_frames && int(ticks_seen.size()) >= end_after_frames) {
        if (end_with_result >= 0)
            level_loop.level_result = end_with_result;
        else
            actor_tables.actors[0].type = 0;
    }
}
void creature_contact(Actor*, Actor* other) {
    if (other == &actor_tables.actors[0]) order.push_back("contact");
}
void marker_effect(Effect*) { order.push_back("effect"); }
void log_refresh() { order.push_back("refresh"); }
void count_story() { story_shown++; }
void no_present() { ega_screen.screen_dirty = 0; }
void no_pump() {}

// The spawner of the tests: loads the level, puts the player on its start, and adds the
// watching creature (far above the sleep limit, on the player) and an effect.
void test_spawner() {
    load_level(level_state.level_number);
    place_player_on_start();
    const int16_t s = spawn_actor();
    Actor& a = actor_tables.actors[s];
    a.type = 40;
    a.x = actor_tables.actors[0].x;
    a.y = actor_tables.actors[0].y;
    a.think = creature_think;
    a.contact = creature_contact;
    const int16_t e = spawn_effect();
    actor_tables.effects[e].kind = 1;
    actor_tables.effects[e].think = marker_effect;
}

class LevelLoop : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        // No episode image: nothing of an earlier test's binding may be read.
        episode_binding_reset();
        startup.episode = EPISODE_1;
        set_data_dir(EPISODE_1);
        set_data_ext(EPISODE_1);
        episode_binding.episode_tile_count = tile_total;
        episode_binding.tile_top = episode_binding.tile_right = episode_binding.tile_bottom =
            episode_binding.tile_left = solid;
        episode_binding.tile_behavior = episode_binding.tile_anim = nothing;
        for (auto& m : episode_binding.tile_anim_map)
            m = anim_identity;
        // Headless: no output surfaces, nothing converted.
        test_state::release_output();
        gfx = DecodedGraphics{};
        // Every sprite a 16 by 24 picture with the hero's box: 12 pixels wide, 24 high.
        gfx.sprite_table.assign(64 * 4, SpriteEntry{});
        for (SpriteEntry& e : gfx.sprite_table) {
            e.width = 2;
            e.height = 24;
            e.box_left = 2 * 256;
            e.box_top = 2 * 256;
            e.box_right = 14 * 256 - 1;
            e.box_bottom = 24 * 256 - 1;
        }
        settings.disablesndsystem = true;
        settings.compat_demomode = true;
        virtual_clock_install(1000);
        timing.timing_present = no_present;
        timing.timing_pump = no_pump;
        start_emulated_time(70086);
        install_clock_slots(true);
        timing.frame_mark = 0;
        playfield.frame_hook = log_refresh;
        level_loop_reset();
        level_loop.level16_story_screen = count_story;
        episode_binding.ep_spawn_objects = test_spawner;
        actor_tables_reset();
        std::memset(input.key_down, 0, sizeof input.key_down);
        reset_game_state();
        controls_reset();
        order.clear();
        ticks_seen.clear();
        player_x_seen.clear();
        end_after_frames = 5;
        end_with_result = 1;
        story_shown = 0;
        write_level(1, 3, 10);
    }
    void TearDown() override {
        playfield.frame_hook = nullptr;
        level_loop_reset();
        timing.timing_present = present_frame;
        timing.timing_pump = pump_events;
        virtual_clock_remove();
        episode_binding_reset();
        gfx = DecodedGraphics{};
        controls_reset();
        settings.compat_demomode = false;
        test_state::release_output();
        ScratchDir::TearDown();
    }

    // LEVELnn: 60 by 30 tiles with a floor on row 20 and the player's start at (col, row);
    // his feet then rest on the floor when row is 18.
    void write_level(int n, int col, int row) {
        SampleLevel level;
        level.width = 60;
        level.height = 30;
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 60; ++c) {
                level.tiles.push_back(r == row + 2 ? FLOOR : 0);
                level.info.push_back(c == col && r == row ? 255 : 0);
            }
        // In the running episode's data directory.
        const std::string dir = "GAMEDATA/LUMO" + std::to_string(startup.episode + 1);
        std::filesystem::create_directories(dir);
        const std::vector<uint8_t> bytes = encode_level_file(level);
        char name[60];
        std::snprintf(name, sizeof name, "%s/LEVEL%02d.%s", dir.c_str(), n, episode_binding.data_ext);
        write_file(name, std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(LevelLoop, TheViewStartsTenTilesLeftAndFiveAboveThePlayerWithinTheLimits) {
    struct Case {
        const char* what;
        int col, row;
        int32_t scroll_x, scroll_y;
    };
    const Case cases[] = {
        {"3 tiles from the left and top edges: the least scroll", 3, 3, 8192, 8192},
        {"in the middle", 30, 12, (30 << 12) - 40960, (12 << 12) + 2048 - 20480},
        {"near the right and bottom edges: the greatest scroll", 57, 26, (60 - 22) << 12,
         (30 << 12) - 0xE800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_level(2, c.col, c.row);
        end_after_frames = 1;
        EXPECT_EQ(play_level(2), 1);
        EXPECT_EQ(actor_tables.actors[0].x, c.col << 12);
        EXPECT_EQ(actor_tables.actors[0].y, (c.row << 12) + 2048);
        EXPECT_EQ(playfield.scroll_x, c.scroll_x);
        EXPECT_EQ(playfield.scroll_y, c.scroll_y);
    }
}

TEST_F(LevelLoop, EachFrameThinksThenTouchesThenRunsEffectsThenRefreshes) {
    end_after_frames = 3;
    EXPECT_EQ(play_level(1), 1);
    // The two refreshes of the level start, then three frames.
    const std::vector<std::string> expected = {"refresh", "refresh", "think",   "contact", "effect",
                                               "refresh", "think",   "contact", "effect",  "refresh",
                                               "think",   "contact", "effect",  "refresh"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(actor_tables.actors[0].type, 1);
    EXPECT_EQ(actor_tables.actors[0].think, player_ground);
    EXPECT_EQ(actor_tables.actors[0].sprite, 0) << "standing, facing right";
    EXPECT_EQ(actor_tables.actor_count, 2);
    EXPECT_EQ(actor_tables.effect_count, 1);
}

TEST_F(LevelLoop, InDemoModeTheFirstFrameCounts15TicksAndEveryLaterOne6) {
    end_after_frames = 4;
    play_level(1);
    EXPECT_EQ(ticks_seen, (std::vector<uint16_t>{15, 6, 6, 6}));
    EXPECT_EQ(story_shown, 0);

    // Without demo mode the frames are paced by the clock (at least 6 ticks each).
    settings.compat_demomode = false;
    install_clock_slots(false);
    ticks_seen.clear();
    play_level(1);
    ASSERT_EQ(ticks_seen.size(), 4u);
    for (uint16_t t : ticks_seen) {
        EXPECT_GE(t, 6);
        EXPECT_LE(t, 15);
    }
}

TEST_F(LevelLoop, HowALevelEndsAndWhatDyingTakesBack) {
    struct Case {
        const char* what;
        int ep, level;
        int16_t result; // -1: the player is removed (died)
        int returned;
        bool part_kept, target_kept;
    };
    const Case cases[] = {
        {"episode 1 level 4 finished: the ship part stays", EPISODE_1, 4, 1, 1, true, true},
        {"episode 1 level 4 died: the ship part is lost", EPISODE_1, 4, -1, 0, false, true},
        {"episode 1 level 5 died: nothing to lose", EPISODE_1, 5, -1, 0, true, true},
        {"the second exit", EPISODE_1, 4, 2, 2, true, true},
        {"the shaking switch", EPISODE_1, 4, 3, 3, true, true},
        {"episode 2 level 6 died: its target counts no more", EPISODE_2, 6, -1, 0, true, false},
        {"episode 2 level 6 finished", EPISODE_2, 6, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startup.episode = c.ep;
        set_data_dir(c.ep);
        set_data_ext(c.ep);
        write_level(c.level, 10, 10);
        for (int16_t& p : game_state.ship_parts)
            p = 1;
        for (int16_t& t : game_state.targets_hit)
            t = 1;
        for (int16_t& k : game_state.keys)
            k = 1;
        end_after_frames = 2;
        end_with_result = c.result;
        EXPECT_EQ(play_level(c.level), c.returned);
        EXPECT_EQ(game_state.ship_parts[0], c.part_kept ? 1 : 0);
        EXPECT_EQ(game_state.ship_parts[1], 1);
        EXPECT_EQ(game_state.targets_hit[1], c.target_kept ? 1 : 0);
        EXPECT_EQ(game_state.targets_hit[0], 1);
        for (int16_t k : game_state.keys)
            EXPECT_EQ(k, 0) << "keys never carry over to the next level";
    }
}

TEST_F(LevelLoop, WithoutASpawnerThePlayerStartsOnTheStartTile) {
    episode_binding.ep_spawn_objects = nullptr;
    write_level(7, 12, 9);
    // A demo of one byte: the first control read ends the level.
    write_file("DEMO0.LM1", std::string(1, char(7)));
    EXPECT_TRUE(play_demo(0));
    EXPECT_EQ(controls.abort_game, 2);
    EXPECT_EQ(controls.demo_mode, DEMO_OFF);
    EXPECT_EQ(actor_tables.actors[0].x, 12 << 12);
    EXPECT_EQ(actor_tables.actors[0].y, (9 << 12) + 2048);
    EXPECT_EQ(actor_tables.actor_count, 1) << "only the player: creatures are the spawner's";
    EXPECT_FALSE(play_demo(5)) << "no such demo";
}

TEST_F(LevelLoop, ADemoRecordedThroughALevelPlaysBackTheSameWayAndEndsWhenItsDataRunOut) {
    // Record: walk right, then hold the jump button too; the creature ends the level after 20
    // frames (only while recording). The start is the one a demo has.
    end_after_frames = 20;
    random_numbers.random_table_index = 0;
    random_seed(false);
    player_state.prev_jump = player_state.prev_pogo = 0;
    game_state.score = game_state.life_base = 0;
    controls.demo_mode = DEMO_RECORDING;
    controls.demo_ptr = 1;
    controls.demo_buffer[0] = 1;
    level_state.level_number = 1;
    struct Hold {
        static void keys(int frame) {
            std::memset(input.key_down, 0, sizeof input.key_down);
            input.key_down[KEY_RIGHT] = 1;
            if (frame >= 12) input.key_down[KEY_CTRL] = 1;
        }
    };
    // The keys for each frame are set by the refresh hook, which runs once per frame before
    // the next frame's controls are read.
    static int frame_no;
    frame_no = 0;
    Hold::keys(0);
    playfield.frame_hook = [] {
        order.push_back("refresh");
        if (controls.demo_mode == DEMO_RECORDING) Hold::keys(++frame_no - 1);
    };
    EXPECT_EQ(play_level(1), 1);
    const std::vector<int32_t> recorded = player_x_seen;
    ASSERT_EQ(recorded.size(), 20u);
    EXPECT_GT(recorded.back(), recorded.front()) << "he walked right";
    EXPECT_EQ(controls.demo_ptr, 21);
    save_demo(3);
    EXPECT_EQ(read_file("DEMO3.LM1").size(), 21u);

    // Play it back: the same positions frame by frame, then one frame with zero controls that
    // ends the level with abort_game = 2.
    player_x_seen.clear();
    std::memset(input.key_down, 0, sizeof input.key_down);
    end_after_frames = 0;
    EXPECT_TRUE(play_demo(3));
    EXPECT_EQ(controls.abort_game, 2);
    ASSERT_EQ(player_x_seen.size(), 21u);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(player_x_seen[i], recorded[i]) << "frame " << i;
}

TEST_F(LevelLoop, Episode3sLastLevelShowsItsStoryOnceOutsideDemoMode) {
    startup.episode = EPISODE_3;
    set_data_dir(2);
    set_data_ext(2);
    write_level(16, 10, 10);
    settings.compat_demomode = false;
    install_clock_slots(false);
    end_after_frames = 4;
    play_level(16);
    EXPECT_EQ(story_shown, 1);
    settings.compat_demomode = true;
    install_clock_slots(true);
    play_level(16);
    EXPECT_EQ(story_shown, 1) << "never in demo mode";
}

// Keys typed at the text prompts: each is pressed once the previous one was taken (a key that
// the game clears away unread is pressed again).
std::vector<uint8_t> typed;
size_t typed_next;
bool typed_pending; // the current key was pressed and not yet seen taken
void type_keys() {
    if (typed_next >= typed.size()) return;
    const uint8_t scan = typed[typed_next];
    if (typed_pending && input.last_key == scan) { // taken: on to the next one
        typed_pending = false;
        if (++typed_next >= typed.size()) return;
    }
    if (!(input.last_key & 0x80)) {
        input.last_key = uint16_t(typed[typed_next] | 0x80);
        typed_pending = true;
    }
}

TEST_F(LevelLoop, RecordingADemoFromTheMenu) {
    uint8_t ascii[128] = {};
    ascii[0x01] = 27; // Esc
    ascii[0x1C] = 13; // Enter
    ascii[0x03] = '2';
    ascii[0x05] = '4';
    ascii[0x1E] = 'A';
    episode_binding.scan_to_ascii = ascii;
    timing.timing_pump = type_keys;
    write_level(4, 10, 10);
    struct Case {
        const char* what;
        std::vector<uint8_t> keys;
        bool played;
        const char* saved; // the demo file written, or null
    };
    const Case cases[] = {
        {"level 4, saved as demo 2", {0x05, 0x1C, 0x03}, true, "DEMO2.LM1"},
        {"a letter at the save prompt discards it", {0x05, 0x1C, 0x1E}, true, nullptr},
        {"Esc at the level prompt records nothing", {0x01}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("DEMO2.LM1");
        typed = c.keys;
        typed_next = 0;
        typed_pending = false;
        input.last_key = 0;
        ticks_seen.clear();
        end_after_frames = 6;
        EXPECT_EQ(record_demo(), 0);
        EXPECT_EQ(controls.demo_mode, DEMO_OFF);
        EXPECT_EQ(ticks_seen.size(), c.played ? 6u : 0u);
        if (c.saved) {
            const std::string demo = read_file(c.saved);
            ASSERT_EQ(demo.size(), 7u) << "the level number and one control state per frame";
            EXPECT_EQ(demo[0], 4);
        } else {
            EXPECT_FALSE(std::filesystem::exists("DEMO2.LM1"));
        }
    }
    episode_binding.scan_to_ascii = nullptr;
}

class ScrollFollow : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(actor_tables.actors, 0, sizeof actor_tables.actors);
        actor_tables.actors[0].type = 1;
        actor_tables.actors[0].think = player_ground;
        level_state.scroll_min_x = level_state.scroll_min_y = 8192;
        level_state.scroll_max_x = 100 << 12;
        level_state.scroll_max_y = 50 << 12;
    }
};

TEST_F(ScrollFollow, TheViewFollowsOnlyMovementOutsideTheDeadZone) {
    struct Case {
        const char* what;
        int32_t from_left, from_top; // the player's offset in the view
        int16_t dx, dy;
        int32_t moved_x, moved_y;
    };
    const Case cases[] = {
        {"standing still near the right edge", 15 << 12, 5 << 12, 0, 0, 0, 0},
        {"moving right beyond 11 tiles", 45057, 5 << 12, 300, 0, 300, 0},
        {"moving right at exactly 11 tiles", 45056, 5 << 12, 300, 0, 0, 0},
        {"moving left inside 9 tiles", 36863, 5 << 12, -300, 0, -300, 0},
        {"moving left at exactly 9 tiles", 36864, 5 << 12, -300, 0, 0, 0},
        {"moving right while in the left part", 4 << 12, 5 << 12, 300, 0, 0, 0},
        {"moving down beyond 7 tiles", 10 << 12, 28673, 0, 500, 0, 500},
        {"moving down at 7 tiles", 10 << 12, 28672, 0, 500, 0, 0},
        {"moving up inside 3 tiles", 10 << 12, 12287, 0, -500, 0, -500},
        {"moving up at 3 tiles", 10 << 12, 12288, 0, -500, 0, 0},
        {"diagonally out of both", 12 << 12, 8 << 12, 200, 100, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playfield.scroll_x = 40 << 12;
        playfield.scroll_y = 20 << 12;
        actor_tables.actors[0].x = playfield.scroll_x + c.from_left;
        actor_tables.actors[0].y = playfield.scroll_y + c.from_top;
        actor_tables.actors[0].dx = c.dx;
        actor_tables.actors[0].dy = c.dy;
        scroll_follow_player();
        EXPECT_EQ(playfield.scroll_x, (40 << 12) + c.moved_x);
        EXPECT_EQ(playfield.scroll_y, (20 << 12) + c.moved_y);
    }
}

TEST_F(ScrollFollow, TheViewStopsAtTheLimitsAndIgnoresADyingOrLeavingPlayer) {
    playfield.scroll_x = level_state.scroll_max_x - 100;
    playfield.scroll_y = level_state.scroll_min_y + 100;
    actor_tables.actors[0].x = playfield.scroll_x + (12 << 12);
    actor_tables.actors[0].y = playfield.scroll_y + (1 << 12);
    actor_tables.actors[0].dx = 300;
    actor_tables.actors[0].dy = -300;
    scroll_follow_player();
    EXPECT_EQ(playfield.scroll_x, level_state.scroll_max_x);
    EXPECT_EQ(playfield.scroll_y, level_state.scroll_min_y);

    playfield.scroll_x = level_state.scroll_min_x + 50;
    actor_tables.actors[0].x = playfield.scroll_x + (2 << 12);
    actor_tables.actors[0].dx = -300;
    scroll_follow_player();
    EXPECT_EQ(playfield.scroll_x, level_state.scroll_min_x);

    for (ThinkHandler t : {player_dying, player_exit}) {
        actor_tables.actors[0].think = t;
        playfield.scroll_x = 40 << 12;
        actor_tables.actors[0].x = playfield.scroll_x + (15 << 12);
        actor_tables.actors[0].dx = 300;
        scroll_follow_player();
        EXPECT_EQ(playfield.scroll_x, 40 << 12);
    }
}

} // namespace
