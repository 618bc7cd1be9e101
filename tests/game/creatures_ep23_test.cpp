// Episode 2's and 3's creatures and machines on small hand-made maps, run through the real
// think, contact and effect passes: the spawners' tables, the target machine and its
// demolition, the closing sequence that freezes the player, the cannons' timing, the lift,
// the shots through and against walls, the fleeing runner and the falling crawler.
#include <gtest/gtest.h>

#include "episode_data/level_map.h"
#include "game/actor_types.h"
#include "game/creatures_ep2.h"
#include "game/creatures_ep3.h"
#include "game/creatures_shared.h"
#include "game/level_loop.h"
#include "player_fixture.h"

namespace {

using player_test::PlayerWorld;

class Creatures23 : public PlayerWorld {
protected:
    uint8_t randoms[256];

    void SetUp() override {
        PlayerWorld::SetUp();
        for (uint8_t& r : randoms)
            r = 255; // nothing random happens
        episode_binding.random_table = randoms;
        random_numbers_reset();
        random_seed(false);
        ep3_creatures_reset();
        level_state.level_number = 99; // no such file: the spawner keeps the map loaded here
    }

    void episode(int e) {
        startup.episode = e;
        if (e == EPISODE_2)
            ep2_install_creature_hooks();
        else
            ep3_install_creature_hooks();
    }

    Actor& actor(uint16_t type, int32_t x, int32_t y, uint16_t sprite, int16_t xv, ThinkHandler think,
                 ContactHandler contact) {
        Actor& a = actor_tables.actors[spawn_actor()];
        a.type = type;
        a.x = x;
        a.y = y;
        a.sprite = sprite;
        a.xv = xv;
        a.think = think;
        a.contact = contact;
        update_actor_box(a);
        return a;
    }

    // A player shot of the episode resting on the actor.
    Actor& shot_at(const Actor& target, uint16_t type) {
        return actor(type, target.x, target.y, 108, 0, think_nothing, player_shot_contact);
    }

    void park_player(int c = 3) {
        place_player(c, 3);
        player().think = think_nothing;
    }

    static int slot_of(const Actor& a) { return int(&a - actor_tables.actors); }
};

// A flat room, walls at both ends, floor in row 5.
const std::vector<std::string> room = {
    "||................||", "||................||", "||................||", "||................||",
    "||................||", "####################", "####################",
};

struct SpawnRow {
    uint16_t type, sprite;
    int32_t x, y;
    int16_t xv, yv, health;
    ThinkHandler think;
    ContactHandler contact;
};

void expect_spawned(const SpawnRow* rows, size_t n) {
    ASSERT_EQ(actor_tables.actor_count, int(n + 1));
    for (size_t i = 0; i < n; i++) {
        SCOPED_TRACE("slot " + std::to_string(i + 1));
        const Actor& a = actor_tables.actors[i + 1];
        const SpawnRow& r = rows[i];
        EXPECT_EQ(a.type, r.type);
        EXPECT_EQ(a.sprite, r.sprite);
        EXPECT_EQ(a.x, r.x);
        EXPECT_EQ(a.y, r.y);
        EXPECT_EQ(a.xv, r.xv);
        EXPECT_EQ(a.yv, r.yv);
        EXPECT_EQ(a.health, r.health);
        EXPECT_EQ(a.think, r.think);
        EXPECT_EQ(a.contact, r.contact);
    }
}

TEST_F(Creatures23, Episode2SpawnerCreatesEveryValueOfTheTable) {
    episode(EPISODE_2);
    load_map(room);
    place_player(10, 0);
    set_info_at(4, 1, 1);
    set_info_at(6, 1, 2);
    set_info_at(8, 1, 3);
    set_info_at(12, 1, 4);
    set_info_at(13, 1, 5);
    set_info_at(14, 1, 6);
    set_info_at(15, 2, 255); // the player's start: the target right of it is spawned later
    set_info_at(3, 3, 7);
    set_info_at(5, 3, 99); // not in the table: nothing
    set_info_at(6, 3, 8);
    ep2_spawn_objects();
    const SpawnRow rows[] = {
        {EP2_BIG_ALIEN, 82, 4 << 12, 1 << 12, 90, 0, 1, big_alien_walk, big_alien_hit},
        {EP2_HOPPER, 48, 6 << 12, 1 << 12, 250, 0, 1, type3_hopper_walk, type3_hopper_hit},
        {EP2_JUMPER, 88, 8 << 12, 1 << 12, 100, 0, 2, ep2_walker_walk, ep2_walker_hit},
        {EP2_CRAWLER, 102, 12 << 12, 1 << 12, 0, 0, 0, crawler_floor, crawler_hit},
        {EP2_FLYER, 112, 13 << 12, 1 << 12, 100, 0, 99, flyer_fly, contact_nothing},
        {EP2_PLATFORM, 126, 14 << 12, (1 << 12) - 1024, 75, 0, 0, ep2_platform_glide, contact_nothing},
        {EP2_TARGET, 128, 3 << 12, 3 << 12, 0, 0, 0, machine_idle, machine_hit},
    };
    expect_spawned(rows, std::size(rows));
    EXPECT_EQ(player().x, 15 << 12);
    EXPECT_EQ(player().y, (2 << 12) + 2048);
    EXPECT_EQ(actor_tables.actor_wake_hook, nullptr);
}

TEST_F(Creatures23, Episode3SpawnerCreatesEveryValueOfTheTable) {
    episode(EPISODE_3);
    load_map(room);
    place_player(18, 0); // right of and above every creature
    const uint16_t row1[] = {1, 11, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 9; i++)
        set_info_at(2 + i, 1, row1[i]);
    const uint16_t row2[] = {9, 10, 12, 13, 14, 15, 16, 17, 18, 42};
    for (int i = 0; i < 10; i++)
        set_info_at(2 + i, 2, row2[i]);
    set_info_at(15, 4, 255);
    ep3_spawn_objects();
    const int32_t y1 = 1 << 12, y2 = 2 << 12;
    const SpawnRow rows[] = {
        {EP3_BIG_ALIEN, 71, 2 << 12, y1, 90, 0, 1, big_alien_walk, big_alien_hit},
        {EP3_BIG_ALIEN, 71, 3 << 12, y1, 90, 0, 1, big_alien_walk, big_alien_hit},
        {EP3_HOPPER, 48, 4 << 12, y1, 250, 0, 1, type3_hopper_walk, type3_hopper_hit},
        {EP3_THROWER, 85, 5 << 12, y1, 50, 0, 5, thrower_walk, thrower_hit},
        {EP3_SHOOTER, 120, 6 << 12, y1 + 2048, 65, 0, 1, shooter_walk, shooter_hit},
        {EP3_JUMPER, 77, 7 << 12, y1, 1, 0, 3, jumper_watch, jumper_hit},
        {EP3_RUNNER, 93, 8 << 12, y1, 50, 0, 1, ep3_runner_walk, ep3_runner_hit},
        // Below the player: upward.
        {EP3_BLOCK, 109, 9 << 12, y1, 400, -400, 1, block_bounce, contact_nothing},
        {EP3_HAZARD, 110, 10 << 12, y1, 400, -400, 1, hazard_bounce, contact_nothing},
        {EP3_PLATFORM, 107, 2 << 12, y2 - 1024, 75, 0, 0, ep3_platform_glide, contact_nothing},
        {EP3_PLATFORM, 107, 3 << 12, y2, 0, 75, 0, ep3_platform_glide, contact_nothing},
        {EP3_FIRST_TARGET, 114, 4 << 12, y2, 0, 0, 0, first_target_pulse, first_target_hit},
        {EP3_SECOND_TARGET, 114, 5 << 12, y2, 0, 0, 0, second_target_blink, second_target_hit},
    };
    expect_spawned(rows, std::size(rows));
    struct EffectRow {
        int16_t kind;
        int32_t x, y;
        int16_t timer, param2;
        EffectHandler think;
    };
    const EffectRow effects[] = {
        {EP3_EFFECT_CANNON, 6 << 12, y2, 0, 0, cannon},
        {EP3_EFFECT_CANNON, 7 << 12, y2, 0, 1, cannon},
        {EP3_EFFECT_LIFT, 8, 2, 1, 15, lift},
        {EP3_EFFECT_SLIDING_PLATFORM, 9, 2, -1, -1, sliding_platform},
        {EP3_EFFECT_SLIDING_PLATFORM, 10, 2, 1, 1, sliding_platform},
    };
    ASSERT_EQ(actor_tables.effect_count, int(std::size(effects)));
    for (size_t i = 0; i < std::size(effects); i++) {
        SCOPED_TRACE("effect " + std::to_string(i));
        const Effect& e = actor_tables.effects[i];
        EXPECT_EQ(e.kind, effects[i].kind);
        EXPECT_EQ(e.x, effects[i].x);
        EXPECT_EQ(e.y, effects[i].y);
        EXPECT_EQ(e.timer, effects[i].timer);
        EXPECT_EQ(e.param2, effects[i].param2);
        EXPECT_EQ(e.think, effects[i].think);
    }
    EXPECT_EQ(player().x, 15 << 12);
    EXPECT_EQ(actor_tables.actor_wake_hook, runner_wake);
}

// The player walking into a machine only marks the level's target; a player shot destroys it,
// scores 10000 and starts the demolition, which blasts the machine's surroundings step by step.
TEST_F(Creatures23, TargetMachineIsMarkedByTouchAndDestroyedByAShot) {
    episode(EPISODE_2);
    load_map(room);
    level_state.level_number = 6; // flag 1
    place_player(8, 3);
    player().think = think_nothing;
    Actor& m = actor(EP2_TARGET, 8 << 12, 4 << 12, 128, 0, machine_idle, machine_hit);
    const int slot = slot_of(m);
    frame();
    EXPECT_EQ(game_state.targets_hit[1], 1);
    EXPECT_EQ(actor_tables.actors[slot].type, EP2_TARGET) << "not destroyed by a touch";

    player().x = 3 << 12; // out of the machine's way
    update_actor_box(player());
    const int32_t score = game_state.score;
    shot_at(actor_tables.actors[slot], EP2_PLAYER_SHOT);
    frame();
    EXPECT_EQ(actor_tables.actors[slot].type, 0);
    EXPECT_EQ(game_state.score - score, 10000);
    ASSERT_GE(actor_tables.effect_count, 2);
    const Effect& demolition_effect = actor_tables.effects[0];
    EXPECT_EQ(demolition_effect.kind, EP2_EFFECT_DEMOLITION);
    EXPECT_EQ(actor_tables.effects[1].kind, EP23_EFFECT_BORDER_FLASH);

    struct Step {
        int frames; // more frames of 6 ticks
        int32_t c, r;
        uint16_t tile;
        bool blast; // an explosion actor of the dead type at the cell
    };
    const Step steps[] = {
        {7, 8, 4, 547, false}, // step 0 at 42 ticks
        {0, 7, 3, 143, false}, //
        {0, 5, 8, 506, false}, // outside the room: nothing written
        {7, 6, 4, 492, true},  // step 1: blast left
        {6, 10, 4, 492, true}, // step 2: blast right
        {7, 8, 7, 505, false}, // step 3: below the map, nothing is written
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("cell " + std::to_string(s.c) + "," + std::to_string(s.r));
        frames(s.frames);
        if (s.r < 7) {
            EXPECT_EQ(tile_at(s.c, s.r), s.tile);
        }
        if (s.blast) {
            bool found = false;
            for (int k = 1; k < actor_tables.actor_count; k++) {
                const Actor& a = actor_tables.actors[k];
                if (a.x == s.c << 12 && a.y == s.r << 12 && a.think == think_explosion) found = true;
            }
            EXPECT_TRUE(found);
        }
    }
}

// The second target stops the table: the player stays where he was, neither thinking again
// nor overwritten by the blasts, and the level is won when the sweep ends.
TEST_F(Creatures23, SecondTargetFreezesThePlayerAndWinsTheLevel) {
    episode(EPISODE_3);
    load_map(room);
    place_player(3, 3);
    player().think = player_ground;
    Actor& t = actor(EP3_SECOND_TARGET, 12 << 12, 4 << 12, 146, 0, second_target_blink, second_target_hit);
    shot_at(t, EP3_PLAYER_SHOT);
    frame();
    EXPECT_EQ(actor_tables.actor_count, 0);
    const Actor before = player();
    int frames_run = 0;
    while (level_loop.level_result == 0 && frames_run < 200) {
        frame(3 /* holding right */, true, false);
        frames_run++;
        ASSERT_EQ(actor_tables.actor_count, 0) << "frame " << frames_run;
    }
    EXPECT_EQ(level_loop.level_result, 1);
    // 22 steps of 20 ticks from the hit's own frame: 440 ticks, 74 frames of 6 with that one.
    EXPECT_EQ(frames_run, 73);
    EXPECT_EQ(player().type, TYPE_PLAYER);
    EXPECT_EQ(player().x, before.x);
    EXPECT_EQ(player().y, before.y);
    EXPECT_EQ(player().think, before.think);
    // The floor under columns 8 to 16 was blasted away; the walls beside it stay.
    EXPECT_EQ(tile_at(8, 5), 169);
    EXPECT_EQ(tile_at(16, 6), 169);
    EXPECT_NE(tile_at(7, 5), 169);
}

// Six first-kind targets: each scores and counts; the sixth frees the lifts and starts the
// closing sweep.
TEST_F(Creatures23, FirstTargetsCountAndTheSixthStartsTheClosing) {
    episode(EPISODE_3);
    load_map(room);
    park_player(3);
    set_info_at(8, 1, 16); // a lift
    ep3_spawn_objects();
    for (int k = 1; k <= 6; k++) {
        SCOPED_TRACE(k);
        Actor& t = actor(EP3_FIRST_TARGET, 10 << 12, 3 << 12, 114, 0, first_target_pulse, first_target_hit);
        shot_at(t, EP3_PLAYER_SHOT);
        const int32_t score = game_state.score;
        frame();
        EXPECT_EQ(ep3_creatures.targets_destroyed, k);
        EXPECT_EQ(game_state.score - score, 1000);
        bool lift_runs = false, closing = false;
        for (int e = 0; e < actor_tables.effect_count; e++) {
            lift_runs |= actor_tables.effects[e].kind == EP3_EFFECT_LIFT;
            closing |= actor_tables.effects[e].kind == EP3_EFFECT_CLOSING;
        }
        EXPECT_EQ(lift_runs, k < 6);
        EXPECT_EQ(closing, k == 6);
    }
}

// Cannons fire every 400 ticks wherever the view is.
TEST_F(Creatures23, CannonsFireEvery400Ticks) {
    struct Case {
        uint16_t value;
        int32_t x, y;
        int16_t xv, yv;
        uint16_t sprite;
    };
    const Case cases[] = {
        {14, 6 << 12, (1 << 12) + 768, 400, 0, 103},
        {15, (6 << 12) + 1024, 1 << 12, 0, 400, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        actor_tables_reset();
        actor_tables.actor_count = 1;
        episode(EPISODE_3);
        load_map(room);
        park_player(16);
        playfield.scroll_tile_x = 40; // far away
        set_info_at(6, 1, c.value);
        ep3_spawn_objects();
        frames(66); // 396 ticks
        EXPECT_EQ(actor_tables.actor_count, 1);
        frame(); // 402
        ASSERT_EQ(actor_tables.actor_count, 2);
        const Actor& s = actor_tables.actors[1];
        EXPECT_EQ(s.type, EP3_CREATURE_SHOT);
        EXPECT_EQ(s.x, c.x); // spawned by the effect pass, after the thinking
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.xv, c.xv);
        EXPECT_EQ(s.yv, c.yv);
        EXPECT_EQ(s.sprite, c.sprite);
        EXPECT_EQ(actor_tables.effects[0].timer, 2);
        EXPECT_EQ(last_sound(), 38);
    }
}

// The lift moves down one row every 15 ticks, turns at its stop, and climbs every 40 ticks.
TEST_F(Creatures23, LiftMovesDownEvery15TicksAndUpEvery40) {
    episode(EPISODE_3);
    load_map(room);
    park_player(3);
    set_tile_at(8, 0, 597);
    set_tile_at(8, 5, 471); // the stop three rows below a lift at row 2
    set_info_at(8, 1, 16);
    ep3_spawn_objects();
    const Effect& e = actor_tables.effects[0];
    struct Step {
        int frames;
        int32_t row;
        int16_t direction;
    };
    const Step steps[] = {
        {2, 1, 1},  // 12 ticks: not yet
        {1, 2, 1},  // 18: one row down
        {2, 2, -1}, // 30: at its stop, turning up
        {6, 2, -1}, // 36 ticks of the 40
        {1, 1, -1}, // 42: one row up
        {7, 0, -1}, // up the track to its top
    };
    for (const Step& s : steps) {
        frames(s.frames);
        EXPECT_EQ(e.y, s.row);
        EXPECT_EQ(e.timer, s.direction);
    }
    EXPECT_EQ(tile_at(8, 0), 597);
    EXPECT_EQ(tile_at(7, 0), 618);
    EXPECT_EQ(tile_at(9, 1), 620);
    EXPECT_EQ(tile_at(9, 2), 619);
    EXPECT_EQ(tile_at(9, 3), 169) << "the cage's old bottom is cleared";
}

// The shooter's shot passes through walls; the thrower's explodes at the first one.
TEST_F(Creatures23, ShooterShotPassesWallsCreatureShotExplodes) {
    episode(EPISODE_3);
    load_map(room);
    park_player(3);
    Actor& through =
        actor(EP3_SHOOTER_SHOT, 15 << 12, 3 << 12, 126, 200, shooter_shot_flight, contact_nothing);
    through.timer = 126;
    const int a = slot_of(through);
    spawn_creature_shot(15 << 12, 0, 150);
    const int b = actor_tables.actor_count - 1;
    int32_t furthest = 0; // while it is still a type 17 shot
    for (int f = 0; f < 20; f++) {
        frame();
        if (actor_tables.actors[a].type == EP3_SHOOTER_SHOT) furthest = actor_tables.actors[a].x;
    }
    EXPECT_GE(furthest, 18 << 12) << "inside the right wall";
    EXPECT_NE(actor_tables.actors[b].type, EP3_CREATURE_SHOT);
    EXPECT_LT(actor_tables.actors[b].right, 18 << 12);
}

// A warmed-up runner runs away from the player and stays pressed against the wall.
TEST_F(Creatures23, RunnerFleesAndPressesAgainstTheWall) {
    struct Case {
        int player_col;
        int16_t run_xv, pressed_xv;
    };
    const Case cases[] = {{4, 250, 1}, {16, -250, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_col);
        actor_tables_reset();
        actor_tables.actor_count = 1;
        episode(EPISODE_3);
        load_map(room);
        park_player(c.player_col);
        Actor& r = actor(EP3_RUNNER, 10 << 12, (5 << 12) - 2048, 97, 50, ep3_runner_warm_up, ep3_runner_hit);
        const int slot = slot_of(r);
        frames(5); // 30 ticks: over 24
        EXPECT_EQ(actor_tables.actors[slot].think, ep3_runner_run);
        EXPECT_EQ(actor_tables.actors[slot].xv, c.run_xv);
        frames(30);
        EXPECT_EQ(actor_tables.actors[slot].xv, c.pressed_xv);
    }
}

// A crawler starting in mid-air falls until it lands, then crawls left along the floor.
TEST_F(Creatures23, CrawlerFallsThenCrawlsLeft) {
    episode(EPISODE_2);
    load_map(room);
    park_player(3);
    Actor& c = actor(EP2_CRAWLER, 10 << 12, 1 << 12, 102, 0, crawler_floor, crawler_hit);
    const int slot = slot_of(c);
    frame();
    EXPECT_EQ(actor_tables.actors[slot].think, crawler_falling);
    for (int f = 0; f < 60 && actor_tables.actors[slot].think == crawler_falling; f++)
        frame();
    ASSERT_EQ(actor_tables.actors[slot].think, crawler_floor);
    const int32_t x0 = actor_tables.actors[slot].x;
    frames(3);
    EXPECT_EQ(actor_tables.actors[slot].think, crawler_floor);
    EXPECT_EQ(actor_tables.actors[slot].xv, -80);
    EXPECT_LT(actor_tables.actors[slot].x, x0);
}

// The sliding platform moves a row every 35 ticks, waits 200 at its stop with sound 45, and
// climbs back up its track.
TEST_F(Creatures23, SlidingPlatformWaitsAtItsStop) {
    episode(EPISODE_3);
    load_map(room);
    park_player(3);
    set_tile_at(8, 0, 597);
    set_tile_at(8, 3, 430);
    set_info_at(8, 1, 18); // extending right
    ep3_spawn_objects();
    const Effect& e = actor_tables.effects[0];
    struct Step {
        int frames;
        int32_t row;
        int16_t direction;
    };
    const Step steps[] = {
        {6, 2, 1},   // 36 ticks: one row down
        {6, 2, -1},  // at the stop: turns and waits
        {33, 2, -1}, // 198 ticks of waiting
        {1, 2, -1},  // 204: the wait ends
        {5, 2, -1},  //
        {1, 1, -1},  // 36 ticks later: one row up
    };
    for (size_t i = 0; i < std::size(steps); i++) {
        SCOPED_TRACE(i);
        frames(steps[i].frames);
        EXPECT_EQ(e.y, steps[i].row);
        EXPECT_EQ(e.timer, steps[i].direction);
        if (i == 1) {
            EXPECT_EQ(last_sound(), 45);
        }
    }
    EXPECT_EQ(tile_at(8, 1), 621);
    EXPECT_EQ(tile_at(9, 1), 623);
    EXPECT_EQ(tile_at(10, 1), 623);
    EXPECT_EQ(tile_at(11, 1), 622);
    EXPECT_EQ(tile_at(8, 2), 169);
    EXPECT_EQ(tile_at(11, 2), 169);
}

// At the end of a floor the thrower turns back without falling, and the shooter stops to shoot.
TEST_F(Creatures23, ThrowerTurnsAndShooterStopsAtALedge) {
    const std::vector<std::string> ledge = {
        "||................||", "||................||", "||................||", "||................||",
        "||................||", "#########.........##", "####################",
    };
    struct Case {
        uint16_t type, sprite;
        int16_t xv;
        ThinkHandler walk, at_ledge;
    };
    const Case cases[] = {{EP3_THROWER, 87, 50, thrower_walk, thrower_walk},
                          {EP3_SHOOTER, 118, 65, shooter_walk, shooter_shoot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        actor_tables_reset();
        actor_tables.actor_count = 1;
        episode(EPISODE_3);
        load_map(ledge);
        park_player(3);
        Actor& a = actor(c.type, 6 << 12, (5 << 12) - (7 * 256 + 1), c.sprite, c.xv, c.walk, contact_nothing);
        const int slot = slot_of(a);
        frame(); // settles on the floor
        const int32_t y0 = actor_tables.actors[slot].y;
        bool turned = false, stopped = false;
        for (int f = 0; f < 60; f++) {
            frame();
            const Actor& now = actor_tables.actors[slot];
            if (c.type == EP3_THROWER) {
                ASSERT_EQ(now.y, y0) << "never falls, frame " << f;
            }
            turned |= now.xv < 0;
            stopped |= now.think == shooter_shoot;
            if (now.think == shooter_shoot) break; // the shooter's stop is all this shows
        }
        if (c.type == EP3_THROWER) {
            EXPECT_TRUE(turned);
        } else {
            EXPECT_TRUE(stopped);
        }
    }
}

// The type 4 walker jumps on a low first draw only while the lights are on; with them off the
// second draw makes it dash toward the player instead.
TEST_F(Creatures23, WalkerNeverJumpsWithTheLightsOff) {
    struct Case {
        int16_t lights;
        ThinkHandler think_after;
        int16_t xv_after;
    };
    // Level with the player's feet: the dash is the fast one. It starts in the air, so both leave
    // the floor-walk this frame; the speed tells the jump (unchanged) from the dash.
    const Case cases[] = {{1, ep2_walker_in_air, 100}, {0, ep2_walker_in_air, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lights);
        actor_tables_reset();
        actor_tables.actor_count = 1;
        episode(EPISODE_2);
        load_map(room);
        park_player(3);
        player_state.lights_on = c.lights;
        for (uint8_t& r : randoms)
            r = 0;
        Actor& a = actor(EP2_JUMPER, 10 << 12, 3 << 12, 88, 100, ep2_walker_walk, ep2_walker_hit);
        const int slot = slot_of(a);
        frame();
        EXPECT_EQ(actor_tables.actors[slot].think, c.think_after);
        EXPECT_EQ(actor_tables.actors[slot].xv, c.xv_after);
    }
}

} // namespace

namespace {

// A tall open room: walls at both ends, the floor in row 10.
const std::vector<std::string> hall = {
    "||................||", "||................||", "||................||", "||................||",
    "||................||", "||................||", "||................||", "||................||",
    "||................||", "||................||", "####################", "####################",
};

// The units between the player's feet and the top of what he stands on.
constexpr int32_t ride_gap = 129;

} // namespace

// What can be stood on carries the player: after every frame his feet are 129 units above its
// top, he moved sideways by what it moved, and he stands (the standing think, not falling).
TEST_F(Creatures23, PlatformsAndBlocksCarryThePlayer) {
    struct Case {
        const char* what;
        int ep;
        uint16_t type, sprite;
        int32_t x, y;
        int16_t xv, yv;
        ThinkHandler think;
        int16_t player_yv; // his vertical velocity after a frame: the carrier's, halved upwards
    };
    // The crawler's box bottom (1792 below its y) rests on the floor's top.
    const int32_t on_floor = (10 << 12) - 1 - 1792;
    const Case cases[] = {
        {"episode 2 platform gliding right", EPISODE_2, EP2_PLATFORM, 126, 8 << 12, 7 << 12, 75, 0,
         ep2_platform_glide, 0},
        {"episode 2 crawler creeping left on the floor", EPISODE_2, EP2_CRAWLER, 102, 10 << 12, on_floor, 0,
         0, crawler_floor, 0},
        {"episode 3 platform gliding right", EPISODE_3, EP3_PLATFORM, 107, 8 << 12, 7 << 12, 75, 0,
         ep3_platform_glide, 0},
        {"episode 3 platform gliding down", EPISODE_3, EP3_PLATFORM, 107, 8 << 12, 6 << 12, 0, 75,
         ep3_platform_glide, 75},
        {"episode 3 block rising", EPISODE_3, EP3_BLOCK, 109, 8 << 12, 9 << 12, 0, -400, block_bounce, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        actor_tables_reset();
        actor_tables.actor_count = 1;
        episode(c.ep);
        load_map(hall);
        place_player(3, 3);
        player().contact = player_contact;
        Actor& q = actor(c.type, c.x, c.y, c.sprite, c.xv, c.think, contact_nothing);
        q.yv = c.yv;
        const int slot = slot_of(q);
        // Feet 129 units above the carrier's top, the middles of the two boxes lined up.
        player().x = q.x - 1024;
        player().y = q.top - ride_gap - player_test::HERO_BOX_BOTTOM;
        player().yv = c.player_yv; // already riding
        update_actor_box(player());
        for (int f = 0; f < 4; f++) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const int32_t px = player().x, qx = actor_tables.actors[slot].x;
            frame();
            const Actor& carrier = actor_tables.actors[slot];
            EXPECT_EQ(player().bottom, carrier.top - ride_gap);
            EXPECT_EQ(player().x - px, carrier.x - qx);
            EXPECT_EQ(player().think, player_ground);
            EXPECT_EQ(player().yv, c.player_yv);
            if (c.xv != 0 || c.think == crawler_floor) {
                EXPECT_NE(carrier.x, qx) << "the carrier moves sideways";
            }
        }
    }
}

// Walking into a platform's side puts the player just beside it, no faster than it moves; from
// below, his head is pushed back under it and he falls at least as fast as it moves down.
TEST_F(Creatures23, PlatformsBumpThePlayerFromTheSideAndFromBelow) {
    episode(EPISODE_2);
    load_map(hall);
    place_player(3, 3);
    // From the side: he walks right at 120 into a platform standing still at his height.
    Actor& q = actor(EP2_PLATFORM, 8 << 12, 9 << 12, 126, 0, ep2_platform_pause, contact_nothing);
    player().x = q.left - player_test::HERO_BOX_RIGHT - 100;
    player().y = (10 << 12) - 1 - player_test::HERO_BOX_BOTTOM; // on the floor
    player().xv = 120;
    update_actor_box(player());
    frame(2 /* right */);
    EXPECT_EQ(player().right, q.left - 1);
    EXPECT_LE(player().xv, 0);

    // From below: he rises at 100 into a platform above his head.
    actor_tables_reset();
    actor_tables.actor_count = 1;
    place_player(3, 3);
    Actor& above = actor(EP2_PLATFORM, 8 << 12, 5 << 12, 126, 0, ep2_platform_pause, contact_nothing);
    player().x = above.x - 1024;
    player().y = above.bottom + 300 - player_test::HERO_BOX_TOP;
    player().yv = -100;
    player().think = player_air;
    update_actor_box(player());
    frame();
    EXPECT_EQ(player().top, above.bottom + 1);
    EXPECT_GE(player().yv, 0);
}

// A running runner that wakes from sleep walks again at 50, away from the player wherever it
// ran before.
TEST_F(Creatures23, RunnerWakingFromSleepWalksAwayFromThePlayer) {
    struct Case {
        int player_col;
        int16_t ran_xv, walk_xv;
    };
    const Case cases[] = {
        {4, -250, 50}, // right of the player, it had run left: it walks right
        {16, 250, -50},
        {10, 1, -50}, // at the player's x: left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_col);
        actor_tables_reset();
        actor_tables.actor_count = 1;
        episode(EPISODE_3);
        load_map(room);
        park_player(c.player_col);
        Actor& r =
            actor(EP3_RUNNER, 10 << 12, (5 << 12) - 2048, 93, c.ran_xv, ep3_runner_run, ep3_runner_hit);
        r.active = 0; // asleep, inside the window where it wakes
        const int slot = slot_of(r);
        if (c.player_col == 10) { // above it, out of its reach
            player().x = r.x;
            player().y = 0;
            update_actor_box(player());
        }
        frame();
        EXPECT_EQ(actor_tables.actors[slot].active, 1);
        EXPECT_EQ(actor_tables.actors[slot].think, ep3_runner_walk);
        EXPECT_EQ(actor_tables.actors[slot].xv, c.walk_xv);
    }
}

// Bad levels. More creatures and machines than the tables hold: each table fills up to its size
// with one warning, and the passes never run what was dropped.
TEST_F(Creatures23, SpawnersStopAtTheTablesSizes) {
    struct Case {
        int ep;
        uint16_t first_value, kinds; // creature values first_value .. first_value + kinds - 1
        uint16_t machine;            // an effect's value, 0 for none
        const char* log;
    };
    const Case cases[] = {
        {EPISODE_2, 1, 7, 0, "Warning: The actor table is full; a new actor is dropped\n"},
        {EPISODE_3, 1, 10, 14,
         "Warning: The effect table is full; a new effect is dropped\n"
         "Warning: The actor table is full; a new actor is dropped\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ep);
        actor_tables_reset();
        actor_tables.actor_count = 1;
        episode(c.ep);
        std::vector<std::string> rows(12, std::string(40, '.'));
        load_map(rows);
        park_player();
        for (int r = 0; r < 2; r++) // 20 machines in the top rows, then 100 creatures
            for (int c2 = 0; c2 < 10; c2++)
                if (c.machine) set_info_at(c2, r, c.machine);
        for (int r = 2; r < 12; r++)
            for (int c2 = 0; c2 < 10; c2++)
                set_info_at(c2, r, uint16_t(c.first_value + (r * 10 + c2) % c.kinds));
        testing::internal::CaptureStderr();
        if (c.ep == EPISODE_2)
            ep2_spawn_objects();
        else
            ep3_spawn_objects();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log) << "one warning per table";
        EXPECT_EQ(actor_tables.actor_count, MAX_ACTORS);
        if (c.machine) {
            EXPECT_EQ(actor_tables.effect_count, MAX_EFFECTS);
        }
        for (int k = 1; k < MAX_ACTORS; k++)
            EXPECT_NE(actor_tables.actors[k].type, 0) << k;
        frame(); // the passes never reach the spare entries
    }
}

// Lifts and sliding platforms whose tracks run off the map turn at its edge, and nothing is read
// or written outside it: at the left and right columns, the top row and the bottom row.
TEST_F(Creatures23, MachinesTurnAtTheMapsEdges) {
    const std::vector<std::string> box = {
        "..........", "..........", "..........", "..........", "..........", "..........",
    };
    struct Case {
        const char* what;
        uint16_t value;
        int32_t c, r;
        int32_t lowest; // the lowest row its top reaches before turning
    };
    const Case cases[] = {
        {"lift at the left edge, its track to the bottom", 16, 0, 1, 3}, // its cage fills rows 3 to 5
        {"lift at the right edge", 16, 9, 2, 3},
        {"sliding platform extending left from the left edge", 17, 0, 0, 5},
        {"sliding platform extending right off the right edge", 18, 8, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        actor_tables_reset();
        actor_tables.actor_count = 1;
        episode(EPISODE_3);
        load_map(box);
        park_player(4);
        player().y = 0;
        for (int32_t r = 0; r < 6; r++)
            set_tile_at(c.c, r, 597); // the track runs through the whole column
        set_info_at(c.c, c.r, c.value);
        ep3_spawn_objects();
        const Effect& e = actor_tables.effects[0];
        int32_t lowest = e.y, highest = e.y;
        bool turned_up = false, turned_down = false;
        for (int f = 0; f < 400; f++) {
            frame();
            ASSERT_GE(e.y, 0);
            ASSERT_LT(e.y, 6);
            lowest = std::max(lowest, e.y);
            highest = std::min(highest, e.y);
            turned_up |= e.timer < 0;
            turned_down |= turned_up && e.timer > 0;
        }
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, 0);
        EXPECT_TRUE(turned_up);
        EXPECT_TRUE(turned_down) << "back down from the top row";
    }
}

// Animation frames: each state's base sprite by the way it faces, plus its clock bit field.
TEST_F(Creatures23, AnimationFramesFollowTheClock) {
    struct Case {
        const char* name;
        int ep;
        uint16_t type;
        ThinkHandler think;
        int16_t xv, timer, aux2;
        uint32_t clock;
        uint16_t expected;
    };
    const Case cases[] = {
        {"2: hopper walking right", EPISODE_2, EP2_HOPPER, type3_hopper_walk, 250, 0, 0, 48, 55},
        {"2: hopper walking left", EPISODE_2, EP2_HOPPER, type3_hopper_walk, -250, 0, 0, 16, 49},
        {"2: hopper leaping left", EPISODE_2, EP2_HOPPER, type3_hopper_in_air, -250, 0, 0, 16, 51},
        {"2: walker right", EPISODE_2, EP2_JUMPER, ep2_walker_walk, 100, 0, 0, 32, 94},
        {"2: walker left", EPISODE_2, EP2_JUMPER, ep2_walker_walk, -100, 0, 0, 48, 91},
        {"2: walker shooting right", EPISODE_2, EP2_JUMPER, ep2_walker_shoot, 100, 0, 0, 0, 97},
        {"2: walker shooting left", EPISODE_2, EP2_JUMPER, ep2_walker_shoot, -100, 0, 0, 0, 96},
        {"2: walker leaping left", EPISODE_2, EP2_JUMPER, ep2_walker_in_air, -100, 0, 0, 0, 99},
        {"2: walker leaping right", EPISODE_2, EP2_JUMPER, ep2_walker_in_air, 100, 0, 0, 0, 98},
        {"2: crawler on a floor", EPISODE_2, EP2_CRAWLER, crawler_floor, 0, 0, 0, 32, 103},
        {"2: crawler on a ceiling", EPISODE_2, EP2_CRAWLER, crawler_ceiling, 0, 0, 0, 0, 106},
        {"2: crawler up a left wall", EPISODE_2, EP2_CRAWLER, crawler_left_wall, 0, 0, 0, 32, 105},
        {"2: crawler down a right wall", EPISODE_2, EP2_CRAWLER, crawler_right_wall, 0, 0, 0, 0, 108},
        {"2: flyer right", EPISODE_2, EP2_FLYER, flyer_fly, 100, 0, 0, 32, 114},
        {"2: flyer left", EPISODE_2, EP2_FLYER, flyer_fly, -100, 0, 0, 16, 117},
        {"2: flyer pausing", EPISODE_2, EP2_FLYER, flyer_pause, 0, 0, 0, 16, 121},
        {"2: platform", EPISODE_2, EP2_PLATFORM, ep2_platform_glide, 75, 0, 0, 32, 127},
        {"2: machine", EPISODE_2, EP2_TARGET, machine_idle, 0, 0, 0, 24, 131},
        {"2: alien walking right", EPISODE_2, EP2_BIG_ALIEN, big_alien_walk, 90, 0, 0, 16, 79},
        {"2: alien looking", EPISODE_2, EP2_BIG_ALIEN, big_alien_look, 0, 0, 0, 64, 84},
        {"3: hopper walking right", EPISODE_3, EP3_HOPPER, type3_hopper_walk, 250, 0, 0, 16, 52},
        {"3: hopper leaping left", EPISODE_3, EP3_HOPPER, type3_hopper_in_air, -250, 0, 0, 0, 50},
        {"3: alien walking left", EPISODE_3, EP3_BIG_ALIEN, big_alien_walk, -90, 0, 0, 48, 66},
        {"3: thrower left", EPISODE_3, EP3_THROWER, thrower_walk, -50, 0, 0, 16, 86},
        {"3: thrower right", EPISODE_3, EP3_THROWER, thrower_walk, 50, 0, 0, 0, 87},
        {"3: thrower throwing left", EPISODE_3, EP3_THROWER, thrower_throw, 0, 0, -50, 0, 89},
        {"3: thrower throwing right", EPISODE_3, EP3_THROWER, thrower_throw, 0, 0, 50, 0, 90},
        {"3: shooter left", EPISODE_3, EP3_SHOOTER, shooter_walk, -65, 0, 0, 16, 121},
        {"3: shooter right", EPISODE_3, EP3_SHOOTER, shooter_walk, 65, 0, 0, 0, 118},
        {"3: shooter shooting left", EPISODE_3, EP3_SHOOTER, shooter_shoot, 0, 0, -65, 0, 123},
        {"3: jumper watching, right of the player", EPISODE_3, EP3_JUMPER, jumper_watch, 0, 0, 0, 32, 78},
        {"3: jumper leaping right", EPISODE_3, EP3_JUMPER, jumper_leap, 250, 0, 0, 0, 82},
        {"3: runner walking right", EPISODE_3, EP3_RUNNER, ep3_runner_walk, 50, 0, 0, 32, 96},
        {"3: runner warming up", EPISODE_3, EP3_RUNNER, ep3_runner_warm_up, 0, 0, 0, 10, 98},
        {"3: runner running left", EPISODE_3, EP3_RUNNER, ep3_runner_run, -250, 0, 0, 8, 94},
        {"3: block", EPISODE_3, EP3_BLOCK, block_bounce, 0, 0, 0, 24, 109},
        {"3: hazard", EPISODE_3, EP3_HAZARD, hazard_bounce, 0, 0, 0, 24, 113},
        {"3: platform, clock bit 5", EPISODE_3, EP3_PLATFORM, ep3_platform_glide, 75, 0, 0, 32, 108},
        {"3: platform", EPISODE_3, EP3_PLATFORM, ep3_platform_glide, 75, 0, 0, 64, 107},
        {"3: first target", EPISODE_3, EP3_FIRST_TARGET, first_target_pulse, 0, 0, 0, 16, 116},
        {"3: second target lit", EPISODE_3, EP3_SECOND_TARGET, second_target_blink, 0, 0, 0, 24, 147},
        {"3: second target, low byte 48", EPISODE_3, EP3_SECOND_TARGET, second_target_blink, 0, 0, 0, 0x130,
         146},
        {"3: thrower's shot", EPISODE_3, EP3_CREATURE_SHOT, creature_shot_flight, -150, 57, 0, 8, 58},
        {"3: shooter's shot", EPISODE_3, EP3_SHOOTER_SHOT, shooter_shot_flight, -200, 128, 0, 8, 129},
    };
    // On the floor of the room (8 by 8 boxes below sprite 32 in this world).
    const int32_t on_floor = (5 << 12) - 1 - 1792;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actor_tables_reset();
        actor_tables.actor_count = 1;
        episode(c.ep);
        load_map(room);
        park_player(3);
        const bool shot = c.type == EP3_CREATURE_SHOT || c.type == EP3_SHOOTER_SHOT;
        // Sprite 40 has the small box; the block keeps the sprite it was spawned with.
        Actor& a = actor(c.type, 9 << 12, shot ? 2 << 12 : on_floor, c.type == EP3_BLOCK ? 109 : 40, c.xv,
                         c.think, contact_nothing);
        a.timer = c.timer;
        a.aux2 = c.aux2;
        const int slot = slot_of(a);
        timing.clock_set(c.clock - uint32_t(playfield.frame_ticks)); // the frame adds its ticks
        frame();
        EXPECT_EQ(actor_tables.actors[slot].sprite, c.expected);
    }
}

// Which shots hurt each creature, how many hits it takes, and how it dies: its first dying
// frame, the number of frames and its sound (the crawler dies silently).
TEST_F(Creatures23, HitsByShotAndHealth) {
    struct Case {
        const char* name;
        int ep;
        ContactHandler hit;
        int16_t health;
        uint16_t by;
        bool dies;
        int16_t health_after;
        uint16_t dying_sprite;
        int16_t frames;
        int sound;
    };
    const Case cases[] = {
        {"2: hopper, player shot", EPISODE_2, type3_hopper_hit, 1, EP2_PLAYER_SHOT, true, 1, 56, 2, 39},
        {"2: hopper, enemy shot", EPISODE_2, type3_hopper_hit, 1, EP2_ENEMY_SHOT, true, 1, 56, 2, 39},
        {"2: hopper, a corpse", EPISODE_2, type3_hopper_hit, 1, EP2_DEAD, false, 1, 0, 0, 0},
        {"2: walker's third hit", EPISODE_2, ep2_walker_hit, 0, EP2_PLAYER_SHOT, true, 0, 100, 2, 39},
        {"2: walker's first hit", EPISODE_2, ep2_walker_hit, 2, EP2_PLAYER_SHOT, false, 1, 0, 0, 0},
        {"2: walker, enemy shot", EPISODE_2, ep2_walker_hit, 2, EP2_ENEMY_SHOT, false, 2, 0, 0, 0},
        {"2: crawler, player shot", EPISODE_2, crawler_hit, 0, EP2_PLAYER_SHOT, true, 0, 110, 2, 0},
        {"2: crawler, enemy shot", EPISODE_2, crawler_hit, 0, EP2_ENEMY_SHOT, true, 0, 110, 2, 0},
        {"2: crawler, the player", EPISODE_2, crawler_hit, 0, TYPE_PLAYER, false, 0, 0, 0, 0},
        {"3: hopper, player shot", EPISODE_3, type3_hopper_hit, 1, EP3_PLAYER_SHOT, true, 1, 55, 2, 39},
        {"3: hopper, creature shot", EPISODE_3, type3_hopper_hit, 1, EP3_CREATURE_SHOT, false, 1, 0, 0, 0},
        {"3: thrower's fifth hit", EPISODE_3, thrower_hit, 1, EP3_PLAYER_SHOT, true, 1, 91, 2, 39},
        {"3: thrower's first hit", EPISODE_3, thrower_hit, 5, EP3_PLAYER_SHOT, false, 4, 0, 0, 0},
        {"3: thrower, its own shot", EPISODE_3, thrower_hit, 5, EP3_CREATURE_SHOT, false, 5, 0, 0, 0},
        {"3: shooter", EPISODE_3, shooter_hit, 1, EP3_PLAYER_SHOT, true, 1, 124, 2, 39},
        {"3: jumper's fourth hit", EPISODE_3, jumper_hit, 0, EP3_PLAYER_SHOT, true, 0, 83, 2, 39},
        {"3: jumper's first hit", EPISODE_3, jumper_hit, 3, EP3_PLAYER_SHOT, false, 2, 0, 0, 0},
        {"3: runner, player shot", EPISODE_3, ep3_runner_hit, 1, EP3_PLAYER_SHOT, true, 1, 99, 3, 34},
        {"3: runner, creature shot", EPISODE_3, ep3_runner_hit, 1, EP3_CREATURE_SHOT, true, 1, 99, 3, 34},
        {"3: runner, the player", EPISODE_3, ep3_runner_hit, 1, TYPE_PLAYER, true, 1, 99, 3, 34},
        {"3: runner, the shooter's shot", EPISODE_3, ep3_runner_hit, 1, EP3_SHOOTER_SHOT, false, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        episode(c.ep);
        speaker.current_sound = -1;
        Actor self{}, other{};
        self.health = c.health;
        self.think = think_nothing;
        self.contact = c.hit;
        other.type = c.by;
        c.hit(&self, &other);
        EXPECT_EQ(self.think == think_dying, c.dies);
        EXPECT_EQ(self.health, c.health_after);
        EXPECT_EQ(last_sound(), c.sound);
        if (c.dies) {
            EXPECT_EQ(self.sprite, c.dying_sprite);
            EXPECT_EQ(self.aux1, c.frames);
            EXPECT_EQ(self.timer, 0);
            EXPECT_EQ(self.contact, contact_nothing);
        }
    }
}
