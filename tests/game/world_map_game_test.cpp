// A game on the generated sample episode 1, headless, through the real world-map loop: New
// Game puts the hero on the map's start, the right arrow walks him onto entrance 1 and the
// jump key enters level 1, which the sample demo's script plays to its exit; back on the map
// the entrance has lost its info and shows the done tile, and the hero stands where he pressed.
#include "game/replay_fixture.h"
#include "game/world_map.h"

namespace {

using WorldMapGame = ReplayFixture;

// The frame hook's player: on the map he walks right and presses the jump key once his box
// covers entrance 1; in the level he holds the demo script's keys; back on the map he quits.
struct Player {
    int level_refreshes = -1; // refreshes since the level started (-1: on the map)
    bool level_played = false;
    bool back_on_map = false;
    int32_t pressed_at_x = 0;
    uint16_t entrance_info = 0xFFFF, entrance_tile = 0;
} player;
const std::vector<SampleDemoStep>* level_script;

void play_the_game() {
    std::memset(input.key_down, 0, sizeof input.key_down);
    const Actor& p = actor_tables.actors[0];
    if (game_state.on_world_map) {
        if (player.level_played) {
            player.back_on_map = true;
            player.entrance_info = info_at(15, 14);
            player.entrance_tile = tile_at(15, 14);
            controls.abort_game = 1;
            return;
        }
        input.key_down[controls.key_dir[2]] = 1; // east
        // The box covers column 15 once the hero is past column 14's left edge.
        if (p.x > (14 << 12) + 2048) {
            input.key_down[controls.key_button1] = 1;
            player.pressed_at_x = p.x;
        }
        return;
    }
    if (!player.pressed_at_x) return; // the map's first refreshes, before its frames
    player.level_played = true;
    const int frame = ++player.level_refreshes - 2; // the level's two first refreshes
    if (frame > 1500) controls.abort_game = 1;
    int f = frame;
    for (const SampleDemoStep& s : *level_script) {
        if (f < s.frames) {
            if (s.direction < 8) input.key_down[controls.key_dir[s.direction]] = 1;
            input.key_down[controls.key_button1] = s.button1;
            input.key_down[controls.key_button2] = s.button2;
            return;
        }
        f -= s.frames;
    }
}

int last_level_result = -1;
int play_and_note(int n) {
    last_level_result = play_level(n);
    return last_level_result;
}

TEST_F(WorldMapGame, EntranceOneIsPlayedToItsExitAndMarkedDone) {
    ASSERT_NO_FATAL_FAILURE(boot(EPISODE_1));
    ASSERT_EQ(sample_demo_level(EPISODE_1, 0), 1);
    level_script = &sample_demo_script(EPISODE_1, 0);
    player = Player{};
    reset_new_game();
    world_map_reset();
    world_map.play = play_and_note;
    // The level starts as the demo's recording did.
    random_numbers.random_table_index = 0;
    random_seed(false);
    playfield.frame_hook = play_the_game;
    run_world_map();
    playfield.frame_hook = nullptr;

    EXPECT_EQ(last_level_result, 1) << "left through the exit";
    EXPECT_GT(player.pressed_at_x, 14 << 12);
    EXPECT_TRUE(player.back_on_map);
    EXPECT_EQ(game_state.levels_done[0], 1);
    EXPECT_EQ(player.entrance_info, 0);
    EXPECT_EQ(player.entrance_tile, 77);
    EXPECT_EQ(game_state.saved_map_x, player.pressed_at_x);
    EXPECT_EQ(game_state.saved_map_y, 14 << 12);
    EXPECT_EQ(game_state.lives, 4);
    EXPECT_GT(game_state.score, 0);
    EXPECT_EQ(game_state.on_world_map, 0);
}

} // namespace
