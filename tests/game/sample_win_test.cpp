// A won game of a generated sample episode, headless, through the program's own loops: the
// title cycle and its main menu (New Game), the world map, the levels, the ending and the end
// text, then the end of the game. The keys come from a scripted player who reads the screen's
// state as a person watches it: every press lasts 150 ms or more and starts up to two of the
// game's frames late (a few fixed seeds), a jump's key is held anywhere from 150 to 400 ms, and
// a walk is held until the hero stops against something or gets where the player wants him, so
// that no step depends on when exactly a key went down or up. The game's own random numbers
// are seeded from the test's seed too (the program seeds them from the time of day).
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "cquarrions_gfx/playfield.h"
#include "game/game_main.h"
#include "game/later_screens.h"
#include "game/player.h"
#include "game/replay_fixture.h"
#include "game/text_viewer.h"
#include "game/title_loop.h"
#include "game/world_map.h"

namespace {

enum Dir { NORTH = 0, EAST = 2, SOUTH = 4, WEST = 6 };

// One step of the route: walk one way until the hero stops, press keys together, hold them
// until something shows, wait a while, wait until something shows, or make the way through a
// level (CROSS); a REPEAT step starts the route again from a step.
struct Step {
    enum Kind { WALK, PRESS, WAIT, UNTIL, REPEAT, HOLD, CROSS } kind;
    int dir = 0;                // WALK; REPEAT: the step to go back to
    std::vector<int> buttons;   // PRESS, HOLD: 1 or 2 (the control buttons), or a scan code + 256
    uint32_t ms = 0;            // PRESS: how long the keys are held at least; WAIT: how long
    std::function<bool()> seen; // UNTIL; HOLD: the keys are let go once it shows
    uint32_t spread = 100;      // PRESS: how much longer than ms a press may last
};
Step walk(int dir) { return {Step::WALK, dir, {}, 0, nullptr}; }
Step press(std::vector<int> buttons, uint32_t ms = 150) {
    return {Step::PRESS, 0, std::move(buttons), ms, nullptr};
}
Step wait(uint32_t ms) { return {Step::WAIT, 0, {}, ms, nullptr}; }
Step until(std::function<bool()> seen) { return {Step::UNTIL, 0, {}, 0, std::move(seen)}; }
Step repeat_from(int step) { return {Step::REPEAT, step, {}, 0, nullptr}; }
// Keys held until something shows (the player lets go when he sees it, a little late).
Step hold(std::vector<int> buttons, std::function<bool()> seen) {
    return {Step::HOLD, 0, std::move(buttons), 0, std::move(seen)};
}
// The way right through a level to its exit at column `to`, with pits to jump at the columns
// given (each two wide): as a player plays it, by where the hero is now. Short of the next pit
// he holds right until he is a tile before its edge; a creature on his floor ahead of him stops
// him (but not in the last tile and a half, his run-up), and he fires at it while he has shots.
// A tile or less before the edge he jumps running: right held, the jump key with it for 150 to
// 400 ms, right held on until he is back on his feet. Past the last pit he walks on to the exit.
Step cross(std::vector<int> pits, int to) { return {Step::CROSS, to, std::move(pits), 0, nullptr}; }

constexpr int KEY = 256; // a scan code in a PRESS step

// The scripted player, run from the event pump at every look at the keyboard.
struct Player {
    std::mt19937 random;
    std::vector<uint8_t> held; // the keys down now
    uint32_t began_ms = 0, start_ms = 0, release_ms = 0, next_ms = 0;
    // The route on the world map and in the level, in order, and where it has got to.
    std::vector<Step> map_route, level_route;
    std::map<int, std::vector<Step>> level_routes; // by level number
    size_t map_step = 0, level_step = 0;
    int in_level = 0;                          // the level being played, 0 on the map
    std::function<bool()> let_go;              // a HOLD: what ends it
    bool hold_on_map = false;                  // the HOLD is a walk on the map
    uint32_t jump_down_ms = 0, jump_up_ms = 0; // a jump: when the jump key goes down and up
    std::function<void()> then;                // a HOLD that goes on into something else when seen
    int32_t still_x = 0, still_y = 0;          // where the hero was last seen moving, and when
    uint32_t still_since_ms = 0;
    uint32_t last_now_ms = 0; // the host time at the last look
    bool flew = false;        // a jump: the hero has left the floor
    std::vector<int> levels_seen;
    size_t step_seen = SIZE_MAX;
    uint32_t step_began_ms = 0;
    int32_t walk_from_x = 0, walk_from_y = 0;
    // What the player saw.
    bool saw_level = false, saw_end_text = false;
    int stopped_col = -1, stopped_row = -1;
} player;

// Up to two of the game's frames (6 ticks of its 145.65 Hz clock each).
uint32_t jitter() { return std::uniform_int_distribution<uint32_t>(0, 82)(player.random); }
uint32_t hold_time(uint32_t at_least, uint32_t spread) {
    return at_least + std::uniform_int_distribution<uint32_t>(0, spread)(player.random);
}

void press_keys(const std::vector<uint8_t>& keys, uint32_t ms, uint32_t spread = 100) {
    const uint32_t now = host_ticks();
    player.held = keys;
    player.start_ms = now + jitter();
    player.release_ms = player.start_ms + hold_time(ms, spread);
    player.next_ms = player.release_ms + 60 + jitter();
}

std::vector<uint8_t> keys_of(const Step& s) {
    std::vector<uint8_t> keys;
    for (int b : s.buttons)
        keys.push_back(b == 1 ? controls.key_button1 : b == 2 ? controls.key_button2 : uint8_t(b - KEY));
    return keys;
}

// A creature on the hero's floor ahead of him and on the screen, as the player sees it: any actor
// but the hero, his shots and the remains of the dead (types 9 and up).
bool creature_ahead() {
    const Actor& hero = actor_tables.actors[0];
    for (int k = 1; k < actor_tables.actor_count && k < MAX_ACTORS; k++) {
        const Actor& a = actor_tables.actors[k];
        if (a.type < 2 || a.type > 8) continue;
        const bool on_screen = a.x + 4096 <= playfield.scroll_x + 20 * 4096; // the view is 20 tiles wide
        if (a.x > hero.x && on_screen && std::abs(a.y - hero.y) < 6144) return true;
    }
    return false;
}

// A CROSS step: one jump, one walk or one shot, then the next look.
void cross_step(const Step& s) {
    const Actor& hero = actor_tables.actors[0];
    player.hold_on_map = false;
    if (hero.think != player_ground) { // in the air, or firing: wait for his feet
        player.next_ms = host_ticks() + 30;
        return;
    }
    int32_t edge = int32_t(s.dir) << 12;
    bool pit = false;
    for (int c : s.buttons)
        if (hero.x < (c + 1) << 12) { // short of this pit's far half: it is the next
            edge = c << 12;
            pit = true;
            break;
        }
    // The take-off point, a little less than a tile before the edge, or the exit.
    const int32_t stop = pit ? edge - 3277 : edge;
    // The jump: the jump key goes down (a moment after he sees the hero there) with right held.
    auto jump = [] {
        player.held = {controls.key_dir[EAST], controls.key_button1};
        player.jump_down_ms = host_ticks() + jitter();
        player.jump_up_ms = player.jump_down_ms + hold_time(150, 250);
        player.flew = false;
        player.then = nullptr;
        player.let_go = [] {
            const bool ground = actor_tables.actors[0].think == player_ground;
            if (!ground) player.flew = true;
            return player.flew && ground;
        };
    };
    if (pit && hero.x >= stop) {
        press_keys({controls.key_dir[EAST]}, 150, 0);
        player.release_ms = UINT32_MAX;
        jump();
        player.jump_down_ms = player.start_ms;
        player.jump_up_ms = player.start_ms + hold_time(150, 250);
        return;
    }
    constexpr int32_t run_up_length = 6144; // enough to reach full speed
    const bool run_up = pit && hero.x >= stop - run_up_length;
    const bool creature = creature_ahead() && game_state.ammo > 0; // one to fire at
    if (!run_up && creature) {
        if (player_state.facing < 0) { // pushed back: he turns round first
            press_keys({controls.key_dir[EAST]}, 150, 0);
            return;
        }
        press_keys({controls.key_button1, controls.key_button2}, 150);
        player.next_ms += 300;
        return;
    }
    press_keys({controls.key_dir[EAST]}, 150, 0);
    player.release_ms = UINT32_MAX;
    player.let_go = [stop, pit, creature] {
        const int32_t x = actor_tables.actors[0].x;
        const bool in_run_up = pit && x >= stop - run_up_length;
        return x >= stop || (!creature && !in_run_up && creature_ahead() && game_state.ammo > 0);
    };
    // At the take-off point the run goes on into the jump.
    if (pit)
        player.then = [stop, jump] {
            if (actor_tables.actors[0].x >= stop) jump();
        };
}

// Takes the next step of a route when the last one is over.
void follow(std::vector<Step>& route, size_t& at) {
    const Actor& hero = actor_tables.actors[0];
    if (at >= route.size()) return;
    Step& s = route[at];
    if (s.kind == Step::WALK) {
        // The walk goes on while the last press moved the hero.
        if (player.walk_from_x != INT32_MIN && hero.x == player.walk_from_x && hero.y == player.walk_from_y) {
            player.stopped_col = (hero.x + 2048) >> 12; // the nearest cell
            player.stopped_row = (hero.y + 2048) >> 12;
            player.walk_from_x = INT32_MIN;
            ++at;
            return;
        }
        player.walk_from_x = hero.x;
        player.walk_from_y = hero.y;
        press_keys({controls.key_dir[s.dir]}, 150);
        return;
    }
    player.walk_from_x = INT32_MIN;
    if (s.kind == Step::CROSS) {
        cross_step(s);
        return;
    }
    if (s.kind == Step::UNTIL) {
        if (!s.seen()) {
            player.next_ms = host_ticks() + 100;
            return;
        }
        player.next_ms = host_ticks() + 200 + jitter(); // the time to see it
        ++at;
        return;
    }
    if (s.kind == Step::REPEAT) {
        at = size_t(s.dir);
        return;
    }
    if (s.kind == Step::HOLD) {
        press_keys(keys_of(s), 150, 0);
        player.release_ms = UINT32_MAX; // until it shows
        player.let_go = s.seen;
        player.hold_on_map = game_state.on_world_map != 0;
    } else if (s.kind == Step::PRESS)
        press_keys(keys_of(s), s.ms, s.spread);
    else
        player.next_ms = host_ticks() + s.ms + jitter();
    ++at;
}

void decide() {
    const uint32_t now = host_ticks();
    if (std::getenv("LUMO_WIN_TRACE"))
        std::fprintf(stderr,
                     "%6d ms map %d level %u step %zu/%zu hero %.2f,%.2f lives %d viewer %p parts %d%d%d%d "
                     "targets %d%d%d%d%d%d%d%d\n",
                     int32_t(now - player.began_ms), game_state.on_world_map, level_state.level_number,
                     player.map_step, player.level_step, actor_tables.actors[0].x / 4096.0,
                     actor_tables.actors[0].y / 4096.0, game_state.lives,
                     static_cast<const void*>(text_viewer_state.viewer_text), game_state.ship_parts[0],
                     game_state.ship_parts[1], game_state.ship_parts[2], game_state.ship_parts[3],
                     game_state.targets_hit[0], game_state.targets_hit[1], game_state.targets_hit[2],
                     game_state.targets_hit[3], game_state.targets_hit[4], game_state.targets_hit[5],
                     game_state.targets_hit[6], game_state.targets_hit[7]);
    // Half an hour of play: the route is lost, and the game is left where it is.
    if (int32_t(now - player.began_ms) > 30 * 60 * 1000) throw std::runtime_error("the player lost his way");
    // A step of a level's route (or its end) that lasts a minute: lost too.
    const bool hero_in_level = actor_tables.actors[0].type == 1; // not gone through the exit
    if (game_state.on_world_map || player.in_level == 0 || !hero_in_level) {
        player.step_seen = SIZE_MAX;
    } else if (player.level_step != player.step_seen) {
        player.step_seen = player.level_step;
        player.step_began_ms = now;
    } else if (int32_t(now - player.step_began_ms) > 60000) {
        throw std::runtime_error("stuck at step " + std::to_string(player.level_step) + " of level " +
                                 std::to_string(player.in_level));
    }
    if (text_viewer_state.viewer_text && text_viewer_state.viewer_text == title.end_text) {
        // The end text in its viewer: read it, then leave.
        player.saw_end_text = true;
        press_keys({SCAN_ESC}, 150);
        player.next_ms += 1000;
        return;
    }
    if (game_state.on_world_map) {
        player.in_level = 0;
        follow(player.map_route, player.map_step);
        return;
    }
    if (level_state.level_number >= 1 && level_state.level_number <= 16 && player.map_step > 0) {
        player.saw_level = true;
        if (player.in_level != int(level_state.level_number)) {
            // A level begins: its own route, from its start.
            player.in_level = int(level_state.level_number);
            player.levels_seen.push_back(player.in_level);
            player.level_route = player.level_routes[player.in_level];
            player.level_step = 0;
        }
        if (player.level_step < player.level_route.size() && hero_in_level) {
            follow(player.level_route, player.level_step);
            return;
        }
    }
    // The title, the menu, the windows of the ending and the end of the game: Enter.
    press_keys({SCAN_ENTER}, 150);
    player.next_ms += 1500;
}

void trace_frame();

void player_pump() {
    const uint32_t now = host_ticks();
    // Every time the player keeps (press starts, releases, deadlines) is host time, which the
    // virtual clock only ever moves on: a clock that ran back would make them all wrong.
    if (int32_t(now - player.last_now_ms) < 0) throw std::runtime_error("the host clock ran backwards");
    player.last_now_ms = now;
    trace_frame();
    // A level whose hero has not moved for a second shows a message window (game time stands
    // still under it): the player reads it and presses Enter, which the level has no use for.
    const Actor& h = actor_tables.actors[0];
    if (game_state.on_world_map || h.x != player.still_x || h.y != player.still_y) {
        player.still_x = h.x;
        player.still_y = h.y;
        player.still_since_ms = now;
    } else if (now - player.still_since_ms > 1000 && now - player.still_since_ms < 1200) {
        input.last_key = uint16_t(SCAN_ENTER | 0x80);
    }
    if (player.let_go && !player.hold_on_map && !game_state.on_world_map &&
        actor_tables.actors[0].type == 1 && int32_t(now - player.step_began_ms) > 60000) {
        std::string seen;
        for (int k = 0; k < actor_tables.actor_count && k < MAX_ACTORS; k++) {
            const Actor& a = actor_tables.actors[k];
            seen += " " + std::to_string(a.type) + "@" + std::to_string(a.x / 4096.0) + "," +
                    std::to_string(a.y / 4096.0);
        }
        throw std::runtime_error("keys held for a minute at step " + std::to_string(player.level_step) +
                                 " of level " + std::to_string(player.in_level) + "; actors" + seen);
    }
    if (player.jump_up_ms && now >= player.jump_up_ms) {
        input.key_down[controls.key_button1] = 0;
        player.held.erase(std::remove(player.held.begin(), player.held.end(), controls.key_button1),
                          player.held.end());
        player.jump_up_ms = 0;
    }
    // A hold in a level ends with the level too: back on the map, or the hero gone through the exit.
    const bool level_over = game_state.on_world_map || actor_tables.actors[0].type != 1;
    if (player.then && player.let_go && now >= player.start_ms && !level_over && player.let_go()) {
        const std::function<void()> then = player.then;
        player.then = nullptr;
        then(); // a new hold, or none: then the keys come up below
    }
    if (player.let_go && now >= player.start_ms && ((!player.hold_on_map && level_over) || player.let_go())) {
        // Seen: the keys come up a moment later.
        player.let_go = nullptr;
        player.then = nullptr;
        player.release_ms = now + jitter();
        player.next_ms = player.release_ms + 60 + jitter();
    }
    if (now >= player.start_ms && now < player.release_ms) {
        for (uint8_t k : player.held) {
            if (k == controls.key_button1 && player.jump_up_ms && now < player.jump_down_ms) continue;
            if (!input.key_down[k]) input.last_key = uint16_t(k | 0x80);
            input.key_down[k] = 1;
        }
    } else if (now >= player.release_ms && !player.held.empty()) {
        for (uint8_t k : player.held)
            input.key_down[k] = 0;
        player.held.clear();
    }
    if (player.held.empty() && now >= player.next_ms) decide();
}

// With LUMO_WIN_TRACE set: the hero and the creatures near him whenever he moves in a level.
void trace_frame() {
    if (!std::getenv("LUMO_WIN_TRACE") || game_state.on_world_map) return;
    const Actor& h = actor_tables.actors[0];
    static int32_t last_x, last_y;
    if (h.x == last_x && h.y == last_y) return;
    last_x = h.x;
    last_y = h.y;
    std::string near;
    for (int k = 1; k < actor_tables.actor_count && k < MAX_ACTORS; k++) {
        const Actor& a = actor_tables.actors[k];
        if (a.type && std::abs(a.x - h.x) < 6 * 4096)
            near += " " + std::to_string(a.type) + "@" + std::to_string(a.x / 4096.0).substr(0, 5) + "," +
                    std::to_string(a.y / 4096.0).substr(0, 5);
    }
    std::fprintf(stderr, "  frame %d hero %.2f,%.2f xv %d yv %d think %s ammo %d%s\n",
                 int32_t(host_ticks() - player.began_ms), h.x / 4096.0, h.y / 4096.0, h.xv, h.yv,
                 h.think == player_ground ? "ground"
                 : h.think == player_air  ? "air"
                                          : "other",
                 game_state.ammo, near.c_str());
}

class SampleWin : public ReplayFixture, public testing::WithParamInterface<unsigned> {
protected:
    void TearDown() override {
        free_episode_texts(); // episode 1's, read from their files
        timing.timing_pump = press_enter_pump;
        ReplayFixture::TearDown();
        settings.compat_demomode = false;
        title_reset();
        text_viewer_reset();
        game_state_reset();
        world_map_reset();
        controls.abort_game = 0;
    }

    // The episode started as the program starts it, out of demo mode.
    void boot_normal(int ep) {
        settings.compat_demomode = false;
        boot(ep);
    }

    // From the title cycle to the end of the game, as game_main_loop runs them once.
    void play_a_game(unsigned seed) {
        player.random.seed(seed);
        // The program seeds the game's random numbers from the time of day; the test from its seed.
        random_seed(false);
        random_numbers.random_table_index = uint16_t((seed * 37) & 255);
        player.held.clear();
        player.start_ms = player.release_ms = 0;
        player.began_ms = player.last_now_ms = host_ticks();
        player.next_ms = player.began_ms + 2000;
        player.map_step = player.level_step = 0;
        player.in_level = 0;
        player.let_go = nullptr;
        player.jump_down_ms = player.jump_up_ms = 0;
        player.then = nullptr;
        player.levels_seen.clear();
        player.step_seen = SIZE_MAX;
        player.walk_from_x = INT32_MIN;
        player.saw_level = player.saw_end_text = false;
        timing.timing_pump = player_pump;
        load_episode_texts();
        title.show_opening = 0;
        game_state.on_world_map = 0;
        load_high_scores();
        fade_out();
        title_loop();
        world_map_loop();
    }
};

// What the player sees of the hero in a level.
const Actor& hero() { return actor_tables.actors[0]; }
[[maybe_unused]] bool on_ground() { return hero().think == player_ground; }
[[maybe_unused]] int32_t cell(double c) { return int32_t(c * 4096); }

// A walk on the map held until the hero is at a column or row along the way walked (he runs on
// a little before the keys come up).
Step go(int dir, int to) {
    const int key = KEY + (dir == NORTH   ? SCAN_UP
                           : dir == SOUTH ? SCAN_DOWN
                           : dir == EAST  ? SCAN_RIGHT
                                          : SCAN_LEFT);
    return hold({key}, [=] {
        if (dir == EAST) return hero().x >= to << 12;
        if (dir == WEST) return hero().x <= to << 12;
        if (dir == SOUTH) return hero().y >= to << 12;
        return hero().y <= to << 12;
    });
}

// The route through every playable level from 3 on (gen_levels.cpp, playable_level), with the
// level's own numbers: its width w and its first pit's column p (the second pit is 9 columns on).
// Down from the start onto the floor; right over the ammunition (column 9) and, on the levels
// that have it, the pogo stick (11); two shots at the creature beyond the first pit; right up to
// two tiles before the pit and a running jump; two shots at the creatures ahead; right to two
// tiles before the second pit and a running jump; two shots; right over the key (p + 14) and, in
// episode 2, three shots at the target machine (w - 14); then right through the door, which the
// key opens, to the exit sign (w - 8).
std::vector<Step> level_route(int episode, int number) {
    const int w = 44 + 4 * (number % 5) + 6, p = 14 + number % 4;
    (void)episode;
    return {until(on_ground), wait(300), cross({p, p + 10}, w)};
}

// Episode 3's short route (tools/sample_episode/gen_levels.cpp, world_map()): from the start
// (14, 14) left until the tree at (7, 14) stops the hero, up onto the marker (8, 12) under the
// tree at (8, 11), the jump key; its partner (8, 48) puts him in the last region: down to the
// wall, right to the wall, up to the tree at (45, 39), left onto entrance 16 beside the tree at
// (39, 40), the jump key. Level 16 opens with its dialogue, which runs its course; then the
// hero turns right and fires at the second target three tiles away, which wins the episode.
TEST_P(SampleWin, Episode3FromNewGameToTheEndText) {
    ASSERT_NO_FATAL_FAILURE(boot_normal(EPISODE_3));
    player.map_route = {walk(WEST), walk(NORTH), press({1}), wait(3000), walk(SOUTH),
                        walk(EAST), walk(NORTH), walk(WEST), press({1})};
    // The level: once the dialogue has run its course the hero stands on the floor (row 15);
    // he turns right and fires, again every second until the level closes.
    const int32_t level_start_y = 14 << 12;
    player.level_routes.clear();
    player.level_routes[16] = {until([=] { return actor_tables.actors[0].y > level_start_y + 2048; }),
                               wait(500),
                               press({KEY + SCAN_RIGHT}),
                               wait(300),
                               press({1, 2}, 300),
                               wait(700),
                               repeat_from(4)};
    reset_new_game();
    ASSERT_NO_THROW(play_a_game(GetParam()));
    EXPECT_EQ(player.map_step, player.map_route.size());
    EXPECT_EQ(player.stopped_col, 40) << "the last walk ends on entrance 16";
    EXPECT_EQ(player.stopped_row, 40);
    EXPECT_TRUE(player.saw_level);
    EXPECT_TRUE(player.saw_end_text);
    EXPECT_EQ(game_state.levels_done[15], 1);
}

// Episode 1's route (tools/sample_episode/gen_levels.cpp, world_map()): from the start down to
// the wall, right along it, up to the tree at (45, 11), left onto entrance 4 beside the tree at
// (31, 12); up to the lake, left to the tree at (24, 10), up onto entrance 3 under the tree at
// (25, 7); down to the tree at (25, 13), left onto the teleporter (20, 12), whose partner is
// (44, 30); left to the tree at (18, 30), down onto gate 8; then down through it to the tree at
// (19, 41) and right onto entrance 16 beside the tree at (42, 40). Each level by level_route; the
// fourth ship part wins the episode.
TEST_P(SampleWin, Episode1FromNewGameToTheEndText) {
    ASSERT_NO_FATAL_FAILURE(boot_normal(EPISODE_1));
    player.map_route = {walk(SOUTH), walk(EAST),  walk(NORTH), walk(WEST), press({1}),  wait(2000),
                        walk(NORTH), walk(WEST),  walk(NORTH), press({1}), wait(2000),  walk(SOUTH),
                        walk(WEST),  press({1}),  wait(2000),  walk(WEST), walk(SOUTH), press({1}),
                        wait(2000),  walk(SOUTH), walk(EAST),  press({1})};
    player.level_routes.clear();
    for (int n : {4, 3, 8, 16})
        player.level_routes[n] = level_route(EPISODE_1, n);
    reset_new_game();
    ASSERT_NO_THROW(play_a_game(GetParam()));
    EXPECT_EQ(player.levels_seen, (std::vector<int>{4, 3, 8, 16}));
    EXPECT_EQ(player.map_step, player.map_route.size());
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(game_state.ship_parts[i], 1) << "ship part " << i;
    EXPECT_TRUE(player.saw_end_text);
}

// Episode 2's route over the open map (tools/sample_episode/gen_levels.cpp, world_map()), each
// walk held until the hero reaches the cell's row or column: from the start (14, 14) up to row
// 12 and right onto entrance 4 (32, 12); left to column 20 and down onto gate 5 (20, 18); on
// down through it to row 24, left onto entrance 6 (6, 24), right onto 13 (30, 24); down to row
// 31 and left onto 15 (25, 31); down to row 32 and left onto 7 (12, 32); right to column 19 and
// down onto gate 8 (19, 36); on down to row 40, left onto 9 (6, 40), right onto 11 (32, 40)
// and onto 16 (40, 40). Each level by level_route; the eighth target machine wins the episode.
TEST_P(SampleWin, Episode2FromNewGameToTheEndText) {
    ASSERT_NO_FATAL_FAILURE(boot_normal(EPISODE_2));
    const Step enter = press({1});
    player.map_route = {
        go(NORTH, 12), go(EAST, 32),  enter,         wait(2000),    go(WEST, 20), go(SOUTH, 18),
        enter,         wait(2000),    go(SOUTH, 24), go(WEST, 6),   enter,        wait(2000),
        go(EAST, 30),  enter,         wait(2000),    go(SOUTH, 31), go(WEST, 25), enter,
        wait(2000),    go(SOUTH, 32), go(WEST, 12),  enter,         wait(2000),   go(EAST, 19),
        go(SOUTH, 36), enter,         wait(2000),    go(SOUTH, 40), go(WEST, 6),  enter,
        wait(2000),    go(EAST, 32),  enter,         wait(2000),    go(EAST, 40), enter};
    player.level_routes.clear();
    const std::vector<int> levels = {4, 5, 6, 13, 15, 7, 8, 9, 11, 16};
    for (int n : levels)
        player.level_routes[n] = level_route(EPISODE_2, n);
    reset_new_game();
    ASSERT_NO_THROW(play_a_game(GetParam()));
    EXPECT_EQ(player.levels_seen, levels);
    EXPECT_EQ(player.map_step, player.map_route.size());
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(game_state.targets_hit[i], 1) << "target " << i;
    EXPECT_TRUE(player.saw_end_text);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SampleWin, testing::Values(1u, 2u, 3u));

} // namespace
