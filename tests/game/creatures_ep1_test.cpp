// Episode 1's creatures, the big alien and the enemy shot on small hand-made maps, run through
// the real think and contact passes: the spawner's table, walking and turning at walls and
// ledges, falling, looking, running toward the player, pausing to fire, what shots do to each
// creature, the alien's hits and death, and the map effects.
#include <gtest/gtest.h>

#include "cquarrions_gfx/ega.h"
#include "game/actor_types.h"
#include "game/creatures_ep1.h"
#include "game/creatures_shared.h"
#include "player_fixture.h"

namespace {

using player_test::PlayerWorld;

class Creatures : public PlayerWorld {
protected:
    uint8_t randoms[256];

    void SetUp() override {
        PlayerWorld::SetUp();
        // Creature sprites, 16 pixels wide with a 12-pixel box: the hopper and the gunner 24
        // pixels tall (spawned half a tile low), the runner, the walker and the alien 32.
        struct Size {
            size_t first, last, height;
        };
        const Size sizes[] = {{48, 59, 24}, {60, 97, 32}, {98, 107, 24}, {114, 114, 16}};
        for (const Size& z : sizes)
            for (size_t s = z.first; s <= z.last; s++)
                for (size_t k = 0; k < 4; k++) {
                    SpriteEntry& e = gfx.sprite_table[s * 4 + k];
                    e.width = 2;
                    e.height = uint16_t(z.height);
                    e.box_left = 2 * 256;
                    e.box_top = 256;
                    e.box_right = 14 * 256 - 1;
                    e.box_bottom = uint16_t(z.height * 256 - 1);
                }
        set_randoms(255); // by default nothing random happens
        episode_binding.random_table = randoms;
        random_numbers_reset();
        random_seed(false);
        ep1_install_creature_hooks();
        level_state.level_number = 99; // no such file: the spawner keeps the map loaded here
    }

    void set_randoms(uint8_t v) {
        for (uint8_t& r : randoms)
            r = v;
    }

    // A creature standing with its feet on the floor of the given row.
    Actor& creature(uint16_t type, int c, int floor_row, uint16_t sprite, int16_t xv, ThinkHandler think,
                    ContactHandler contact) {
        Actor& a = actor_tables.actors[spawn_actor()];
        a.type = type;
        a.x = c << 12;
        a.y = (floor_row << 12) - (gfx.sprite_table[sprite * 4].box_bottom + 1);
        a.sprite = sprite;
        a.xv = xv;
        a.think = think;
        a.contact = contact;
        update_actor_box(a);
        return a;
    }

    // A shot of the given type at the actor's place, flying nowhere.
    Actor& shot_at(const Actor& target, uint16_t type) {
        Actor& s = actor_tables.actors[spawn_actor()];
        s.type = type;
        s.x = target.x;
        s.y = target.y + 1024;
        s.sprite = type == EP1_ENEMY_SHOT ? 109 : 108;
        s.think = think_nothing;
        s.contact = type == EP1_ENEMY_SHOT ? enemy_shot_touch : player_shot_contact;
        update_actor_box(s);
        return s;
    }

    // The player standing still on the floor, out of the creatures' way.
    void park_player() {
        place_player(3, 3);
        player().think = think_nothing;
    }
    void run(int n) { frames(n); }
};

// A flat room, walls at both ends, floor in row 5.
const std::vector<std::string> room = {
    "||................||", "||................||", "||................||", "||................||",
    "||................||", "####################", "####################",
};

TEST_F(Creatures, SpawnerCreatesEveryValueOfTheTableRowByRow) {
    load_map(room);
    place_player(10, 0);
    actor_tables.actors[0].x = 9 << 12; // where the player stood before his start cell
    // Scan order: row 1 first, then row 2 from the left, then row 3.
    set_info_at(4, 1, 1);    // hopper, left of the old player position
    set_info_at(12, 1, 2);   // runner
    set_info_at(2, 2, 3);    // big alien
    set_info_at(14, 2, 4);   // walker, right of the old position
    set_info_at(15, 2, 255); // the player's start: later spawns see it
    set_info_at(16, 2, 5);   // gunner: start at column 15 is left of it
    set_info_at(3, 3, 10);   // target
    set_info_at(5, 3, 77);   // not in the table: nothing
    set_info_at(6, 3, 6);    // ice cannons, directions 0 to 3
    set_info_at(7, 3, 9);
    ep1_spawn_objects();

    struct Row {
        uint16_t type, sprite;
        int32_t x, y;
        int16_t xv, health;
        ThinkHandler think;
        ContactHandler contact;
    };
    const Row rows[] = {
        {EP1_HOPPER, 48, 4 << 12, (1 << 12) + 2048, 60, 0, hopper_walk, hopper_hit},
        {EP1_RUNNER, 60, 12 << 12, 1 << 12, 0, 0, runner_look, runner_hit},
        {EP1_BIG_ALIEN, 78, 2 << 12, 2 << 12, 90, 3, big_alien_walk, big_alien_hit},
        {EP1_WALKER, 96, 14 << 12, 2 << 12, -90, 0, walker_walk, walker_shot_pause},
        {EP1_GUNNER, 106, 16 << 12, (2 << 12) + 2048, -90, 0, gunner_drop, contact_nothing},
        {EP1_TARGET, 114, 3 << 12, 3 << 12, 0, 0, think_nothing, target_hit},
    };
    ASSERT_EQ(actor_tables.actor_count, 7);
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE("slot " + std::to_string(i + 1));
        const Actor& a = actor_tables.actors[i + 1];
        const Row& r = rows[i];
        EXPECT_EQ(a.type, r.type);
        EXPECT_EQ(a.sprite, r.sprite);
        EXPECT_EQ(a.x, r.x);
        EXPECT_EQ(a.y, r.y);
        EXPECT_EQ(a.xv, r.xv);
        EXPECT_EQ(a.health, r.health);
        EXPECT_EQ(a.think, r.think);
        EXPECT_EQ(a.contact, r.contact);
        EXPECT_EQ(a.active, 1);
    }
    EXPECT_EQ(actor_tables.actors[0].x, 15 << 12);
    EXPECT_EQ(actor_tables.actors[0].y, (2 << 12) + 2048);
    ASSERT_EQ(actor_tables.effect_count, 2);
    EXPECT_EQ(actor_tables.effects[0].kind, EP1_EFFECT_ICE_CANNON);
    EXPECT_EQ(actor_tables.effects[0].x, 6);
    EXPECT_EQ(actor_tables.effects[0].y, 3);
    EXPECT_EQ(actor_tables.effects[0].timer, 0);
    EXPECT_EQ(actor_tables.effects[1].timer, 3);
    EXPECT_EQ(actor_tables.actor_wake_hook, hopper_wake);
    EXPECT_EQ(player_state.stomp_stunned_think, hopper_stunned);
}

TEST_F(Creatures, BigAlienOfTheLastLevelIsTougher) {
    load_map(room);
    place_player(10, 3);
    set_info_at(5, 3, 3);
    level_state.level_number = 16;
    ep1_spawn_objects();
    EXPECT_EQ(actor_tables.actors[1].health, 104);
}

// Walking on the floor at 6 ticks a frame: 360 units a frame, turning at the walls.
TEST_F(Creatures, WalkersTurnAtWalls) {
    struct Case {
        const char* name;
        uint16_t type, sprite;
        int16_t xv;
        ThinkHandler think;
        int frames;
        int32_t x;        // after the frames
        int16_t xv_after; // after the frames
        ThinkHandler think_after;
    };
    const Case cases[] = {
        // 8 frames right: 8 x 360.
        {"hopper right", EP1_HOPPER, 52, 60, hopper_walk, 8, (8 << 12) + 2880, 60, hopper_walk},
        {"hopper left", EP1_HOPPER, 54, -60, hopper_walk, 8, (8 << 12) - 2880, -60, hopper_walk},
        // The right wall is column 19: the box's right edge (x + 3583) stops at 77823.
        {"hopper at the right wall", EP1_HOPPER, 52, 60, hopper_walk, 120, 0, -60, hopper_walk},
        {"hopper at the left wall", EP1_HOPPER, 54, -60, hopper_walk, 90, 0, 60, hopper_walk},
        {"walker right", EP1_WALKER, 88, 90, walker_walk, 4, (8 << 12) + 2160, 90, walker_walk},
        {"walker at the right wall", EP1_WALKER, 88, 90, walker_walk, 74, 0, 0, walker_pause},
        {"alien at the left wall", EP1_BIG_ALIEN, 70, -90, big_alien_walk, 60, 0, 90, big_alien_walk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actor_tables_reset();
        ep1_install_creature_hooks();
        load_map(room);
        park_player();
        Actor& a = creature(c.type, 8, 5, c.sprite, c.xv, c.think, contact_nothing);
        a.health = 3;
        const int slot = int(&a - actor_tables.actors);
        const int32_t y0 = a.y;
        run(c.frames);
        const Actor& after = actor_tables.actors[slot];
        if (c.x) {
            EXPECT_EQ(after.x, c.x);
        }
        EXPECT_EQ(after.y, y0) << "stays on the floor";
        EXPECT_EQ(after.xv, c.xv_after);
        EXPECT_EQ(after.think, c.think_after);
        EXPECT_GE(after.left, 1 << 12);
        EXPECT_LT(after.right, 19 << 12);
    }
}

TEST_F(Creatures, HopperHopsAndLooksAroundByTheRandomTable) {
    load_map(room);
    place_player(16, 3);
    Actor& h = creature(EP1_HOPPER, 5, 5, 52, 60, hopper_walk, hopper_hit);
    const int32_t y0 = h.y;
    for (int k = 1; k <= 17; k++)
        random_numbers.random_state[k] = uint16_t(k * 4321);
    randoms[1] = 0; // the first draw: a hop of random_next(128)
    run(1);
    EXPECT_LT(h.y, y0);
    EXPECT_EQ(h.think, hopper_walk);

    // A second creature: first draw high, second low: it looks around.
    set_randoms(255);
    Actor& g = creature(EP1_HOPPER, 10, 5, 52, 60, hopper_walk, hopper_hit);
    randoms[(random_numbers.random_table_index + 2) & 255] = 0;
    run(1);
    EXPECT_EQ(g.think, hopper_look);
    // Looking 200 ticks (34 frames), then walking again toward the player.
    run(34);
    EXPECT_EQ(g.think, hopper_walk);
    EXPECT_EQ(g.xv, 60);
}

// A walker at the end of a ledge steps back and turns instead of falling; so does the gunner.
TEST_F(Creatures, WalkerAndGunnerTurnAtALedge) {
    const std::vector<std::string> ledge = {
        "||................||", "||................||", "||................||", "||................||",
        "||................||", "#########.........##", "####################",
    };
    for (int gunner = 0; gunner < 2; gunner++) {
        SCOPED_TRACE(gunner ? "gunner" : "walker");
        actor_tables_reset();
        load_map(ledge);
        park_player();
        Actor& a = gunner ? creature(EP1_GUNNER, 5, 5, 98, 90, gunner_walk, contact_nothing)
                          : creature(EP1_WALKER, 5, 5, 88, 90, walker_walk, walker_shot_pause);
        const int slot = int(&a - actor_tables.actors);
        const int32_t y0 = a.y;
        ThinkHandler pause = gunner ? gunner_pause : walker_pause;
        ThinkHandler walk = gunner ? gunner_walk : walker_walk;
        int32_t max_x = 0;
        bool paused = false;
        for (int f = 0; f < 40; f++) {
            run(1);
            const Actor& now = actor_tables.actors[slot];
            max_x = std::max(max_x, now.x);
            if (now.think == pause) paused = true;
            ASSERT_EQ(now.y, y0) << "never falls, frame " << f;
        }
        const Actor& after = actor_tables.actors[slot];
        EXPECT_TRUE(paused);
        EXPECT_EQ(after.think, walk);
        EXPECT_EQ(after.xv, -90) << "walks back";
        EXPECT_LT(max_x, 10 << 12) << "at most one step past the ledge";
    }
}

TEST_F(Creatures, GunnerDropsThenFiresTowardItsWalk) {
    load_map(room);
    place_player(2, 3);
    Actor& g = creature(EP1_GUNNER, 10, 3, 106, -90, gunner_drop, contact_nothing);
    run(12);
    EXPECT_EQ(g.think, gunner_walk) << "landed";
    EXPECT_EQ(g.y, (5 << 12) - 6144);
    set_randoms(0);
    run(1);
    EXPECT_EQ(g.think, gunner_fire);
    EXPECT_EQ(g.aux2, -90);
    EXPECT_EQ(g.xv, 0);
    const int32_t x = g.x;
    run(14); // 84 ticks: fired once
    ASSERT_EQ(actor_tables.actor_count, 3);
    const Actor& s = actor_tables.actors[2];
    EXPECT_EQ(s.type, EP1_ENEMY_SHOT);
    EXPECT_EQ(s.sprite, 109);
    EXPECT_EQ(s.y, g.y + 1280);
    EXPECT_LT(s.x, x) << "flies left, the way it walked";
    EXPECT_EQ(s.xv, -350);
    EXPECT_EQ(last_sound(), 38);
    run(7); // over 120: pause, then walk toward the player
    EXPECT_EQ(g.think, gunner_pause);
    EXPECT_EQ(g.aux1, -90);
    EXPECT_EQ(g.x, x) << "no movement while firing";
    EXPECT_EQ(actor_tables.actor_count, 3) << "one shot only";
}

// The runner looks for 80 ticks, then runs at the player: fast on his floor, slowly elsewhere.
TEST_F(Creatures, RunnerRunsTowardThePlayer) {
    struct Case {
        int player_col, player_row;
        int16_t xv;
    };
    const Case cases[] = {{16, 3, 220}, {2, 3, -220}, {16, 1, 60}, {2, 1, -60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player_col) + "," + std::to_string(c.player_row));
        actor_tables_reset();
        load_map(room);
        place_player(c.player_col, c.player_row);
        actor_tables.actors[0].think = think_nothing; // he stays where he is
        Actor& r = creature(EP1_RUNNER, 9, 5, 60, 0, runner_look, runner_hit);
        run(13); // 78 ticks
        EXPECT_EQ(r.think, runner_look);
        run(1);
        EXPECT_EQ(r.think, runner_run);
        EXPECT_EQ(r.xv, c.xv);
    }
}

TEST_F(Creatures, RunnerLeapsOnceOffALedge) {
    const std::vector<std::string> ledge = {
        "||................||", "||................||", "||................||", "||................||",
        "||................||", "#########.........##", "####################",
    };
    load_map(ledge);
    place_player(16, 3);
    actor_tables.actors[0].think = think_nothing;
    Actor& r = creature(EP1_RUNNER, 5, 5, 64, 220, runner_run, runner_hit);
    int leaps = 0;
    for (int f = 0; f < 20; f++) {
        const int16_t before = r.yv;
        run(1);
        if (r.timer == 1 && before >= 0 && r.yv < 0) leaps++;
    }
    EXPECT_EQ(leaps, 1);
}

// What each creature does when a shot touches it, through the contact pass.
TEST_F(Creatures, ShotsAndCreatures) {
    struct Case {
        const char* name;
        uint16_t type, sprite;
        ThinkHandler think;
        ContactHandler contact;
        uint16_t shot;
        ThinkHandler think_after; // the creature's
        uint16_t sprite_after;
        int sound;
    };
    const Case cases[] = {
        {"hopper, player shot", EP1_HOPPER, 52, hopper_walk, hopper_hit, EP1_PLAYER_SHOT, think_dying, 58,
         34},
        {"hopper, enemy shot", EP1_HOPPER, 52, hopper_walk, hopper_hit, EP1_ENEMY_SHOT, think_dying, 58, 34},
        {"runner, player shot", EP1_RUNNER, 60, runner_look, runner_hit, EP1_PLAYER_SHOT, think_dying, 68,
         35},
        {"runner, enemy shot", EP1_RUNNER, 60, runner_look, runner_hit, EP1_ENEMY_SHOT, think_dying, 68, 35},
        {"walker, player shot", EP1_WALKER, 96, walker_pause, walker_shot_pause, EP1_PLAYER_SHOT,
         walker_pause, 96, 37},
        {"gunner, player shot", EP1_GUNNER, 106, gunner_pause, contact_nothing, EP1_PLAYER_SHOT, gunner_pause,
         106, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actor_tables_reset();
        load_map(room);
        park_player();
        shot_at(creature(c.type, 8, 5, c.sprite, 0, c.think, c.contact), c.shot);
        // The shot in the lower slot: its handler runs first, the creature's sound comes last.
        std::swap(actor_tables.actors[1], actor_tables.actors[2]);
        Actor& a = actor_tables.actors[2];
        Actor& s = actor_tables.actors[1];
        a.timer = 30;
        contact_pass();
        EXPECT_EQ(a.think, c.think_after);
        EXPECT_EQ(a.sprite, c.sprite_after);
        EXPECT_EQ(s.think, think_explosion) << "the shot explodes";
        EXPECT_EQ(last_sound(), c.sound);
        if (c.think_after == think_dying) {
            EXPECT_EQ(a.aux1, 2);
            EXPECT_EQ(a.yv, -80);
            EXPECT_EQ(a.timer, 0);
            EXPECT_EQ(a.contact, contact_nothing);
            run(1);
            EXPECT_EQ(a.type, EP1_DEAD);
        } else if (c.type == EP1_WALKER) {
            EXPECT_EQ(a.timer, 0) << "a shot only restarts its pause";
        }
    }
}

TEST_F(Creatures, EnemyShotPassesThroughGunnersAndCorpses) {
    load_map(room);
    park_player();
    Actor& g = creature(EP1_GUNNER, 8, 5, 106, 0, gunner_pause, contact_nothing);
    Actor& s = shot_at(g, EP1_ENEMY_SHOT);
    contact_pass();
    EXPECT_EQ(s.think, think_nothing) << "through the gunner";
    g.type = EP1_DEAD;
    contact_pass();
    EXPECT_EQ(s.think, think_nothing) << "through a corpse";
}

TEST_F(Creatures, EnemyShotFliesAndExplodesAtAWall) {
    load_map(room);
    park_player();
    spawn_enemy_shot(15 << 12, 2 << 12, 350);
    Actor& s = actor_tables.actors[1];
    EXPECT_EQ(s.y, (2 << 12) + 1280);
    run(2);
    EXPECT_EQ(s.x, (15 << 12) + 2 * 2100);
    EXPECT_EQ(s.think, enemy_shot_flight);
    run(6);
    EXPECT_EQ(s.think, think_explosion);
    EXPECT_EQ(last_sound(), 37);

    // Fired into a wall: it explodes where it starts.
    run(4); // the explosion is gone
    EXPECT_EQ(s.type, 0);
    spawn_enemy_shot(1 << 12, 2 << 12, -350);
    const Actor& w = actor_tables.actors[1];
    EXPECT_EQ(w.type, EP1_EXPLOSION);
    EXPECT_EQ(w.think, think_explosion);
}

TEST_F(Creatures, EnemyShotKillsThePlayerButThawsHimWhenFrozen) {
    load_map(room);
    for (int frozen = 0; frozen < 2; frozen++) {
        actor_tables_reset();
        place_player(8, 3);
        Actor& p = player();
        if (frozen) {
            p.think = player_frozen;
            p.timer = 500;
        }
        shot_at(p, EP1_ENEMY_SHOT);
        contact_pass();
        if (frozen) {
            EXPECT_EQ(p.think, player_frozen);
            EXPECT_EQ(p.timer, 0);
        } else {
            EXPECT_EQ(p.think, player_dying);
        }
    }
}

// The alien takes a hit per shot and dies on the hit that finds no health left.
TEST_F(Creatures, BigAlienNeedsFourHits) {
    load_map(room);
    park_player();
    Actor& a = creature(EP1_BIG_ALIEN, 8, 5, 78, 0, big_alien_look, big_alien_hit);
    a.health = 3;
    for (int hit = 1; hit <= 4; hit++) {
        SCOPED_TRACE(hit);
        Actor& s = shot_at(a, hit % 2 ? EP1_PLAYER_SHOT : EP1_ENEMY_SHOT);
        if (hit < 4)
            contact_pass();
        else
            big_alien_hit(&a, &s); // the alien's handler alone, so that its sound is the last
        s.type = 0;
        if (hit < 4) {
            EXPECT_EQ(a.health, 3 - hit);
            EXPECT_EQ(a.think, big_alien_look);
        }
    }
    EXPECT_EQ(a.think, think_dying);
    EXPECT_EQ(a.sprite, 82);
    EXPECT_EQ(a.aux1, 6);
    EXPECT_EQ(a.contact, contact_nothing);
    EXPECT_EQ(last_sound(), 39);
    ASSERT_EQ(actor_tables.effect_count, 1);
    EXPECT_EQ(actor_tables.effects[0].kind, EP1_EFFECT_BORDER_FLASH);
    // Six dying frames, 40 ticks each, then the corpse falls.
    for (int f = 0; f < 34 && a.think == think_dying; f++)
        run(1);
    EXPECT_EQ(a.think, think_falling);
    EXPECT_EQ(a.sprite, 82 + 5);
    EXPECT_EQ(a.type, EP1_DEAD);
}

TEST_F(Creatures, BigAlienStatesWalkJumpLandLook) {
    load_map(room);
    place_player(16, 3);
    actor_tables.actors[0].think = think_nothing;
    Actor& a = creature(EP1_BIG_ALIEN, 4, 5, 78, 90, big_alien_walk, big_alien_hit);
    run(1);
    EXPECT_EQ(a.sprite / 4, 74 / 4) << "walking right: 74 to 77";
    EXPECT_EQ(a.xv, 90);
    randoms[(random_numbers.random_table_index + 1) & 255] = 0; // jump
    run(1);
    EXPECT_EQ(a.think, big_alien_in_air);
    int f = 0;
    while (a.think == big_alien_in_air && f++ < 60) {
        run(1);
        if (a.think == big_alien_in_air) {
            EXPECT_EQ(a.sprite, 80) << "in the air, facing right";
        }
    }
    EXPECT_EQ(a.think, big_alien_look);
    EXPECT_EQ(a.y, (5 << 12) - 8192);
    run(14); // 84 ticks of looking
    EXPECT_EQ(a.think, big_alien_walk);
    EXPECT_EQ(a.xv, 90);

    // Pace changes: a first draw high, a second low.
    set_randoms(255);
    randoms[(random_numbers.random_table_index + 2) & 255] = 0;
    run(1);
    EXPECT_EQ(a.xv, 120);
}

// Shooting the target explodes it, starts the construction and kills the last alien of the
// level, however far away.
TEST_F(Creatures, TargetKillsTheLastBigAlien) {
    const std::vector<std::string> wide = {
        "|..........................................|", "|..........................................|",
        "|..........................................|", "|..........................................|",
        "|..........................................|", "############################################",
        "############################################", "############################################",
        "############################################",
    };
    load_map(wide);
    park_player();
    Actor& first = creature(EP1_BIG_ALIEN, 40, 5, 78, 0, big_alien_look, big_alien_hit);
    Actor& last = creature(EP1_BIG_ALIEN, 38, 5, 78, 0, big_alien_look, big_alien_hit);
    first.health = last.health = 3;
    Actor& t = creature(EP1_TARGET, 8, 2, 114, 0, think_nothing, target_hit);
    shot_at(t, EP1_PLAYER_SHOT);
    contact_pass();
    EXPECT_EQ(t.think, think_explosion);
    EXPECT_EQ(t.contact, contact_nothing);
    EXPECT_TRUE(t.sprite == 110 || t.sprite == 111);
    EXPECT_EQ(last.think, think_dying) << "the alien in the highest slot";
    EXPECT_EQ(last.sprite, 82);
    EXPECT_EQ(first.think, big_alien_look);
    ASSERT_GE(actor_tables.effect_count, 1);
    Effect& e = actor_tables.effects[0];
    EXPECT_EQ(e.kind, EP1_EFFECT_CONSTRUCTION);
    EXPECT_EQ(e.x, 8);
    EXPECT_EQ(e.y, 2) << "the row below the target's";

    // Four steps, one each time clock >> 5 changes, then the effect is freed.
    for (int step = 0; step < 4; step++) {
        timing.clock_set(uint32_t(32 * (step + 1)));
        effect_pass();
        const int32_t r = 2 + step;
        EXPECT_EQ(tile_at(4, r), 155);
        EXPECT_EQ(tile_at(4, r + 1), 476);
        EXPECT_EQ(tile_at(8, r + 2), 490);
        EXPECT_EQ(tile_at(12, r + 1), 478);
        effect_pass(); // the same clock: nothing more
        EXPECT_EQ(e.y, r + 1);
    }
    EXPECT_EQ(e.kind, 0);

    // A target with no alien left only explodes.
    actor_tables_reset();
    actor_tables.actor_count = 1;
    Actor& lone = creature(EP1_TARGET, 8, 2, 114, 0, think_nothing, target_hit);
    shot_at(lone, EP1_PLAYER_SHOT);
    contact_pass();
    EXPECT_EQ(lone.think, think_explosion);
}

TEST_F(Creatures, EnemyShotDoesNotSetOffTheTarget) {
    load_map(room);
    park_player();
    Actor& t = creature(EP1_TARGET, 8, 2, 114, 0, think_nothing, target_hit);
    shot_at(t, EP1_ENEMY_SHOT);
    contact_pass();
    EXPECT_EQ(t.think, think_nothing);
}

// A stomped hopper stays stunned for 800 ticks, or until it wakes from sleep.
TEST_F(Creatures, StunnedHopperLooksAgainAfterItsTimeOrOnWaking) {
    load_map(room);
    park_player();
    Actor& h = creature(EP1_HOPPER, 8, 5, 56, 0, hopper_stunned, hopper_hit);
    run(133); // 798 ticks
    EXPECT_EQ(h.think, hopper_stunned);
    run(1);
    EXPECT_EQ(h.think, hopper_look);
    EXPECT_EQ(h.timer, 0);

    h.think = hopper_stunned;
    h.timer = 300;
    h.active = 0;
    run(1);
    EXPECT_EQ(h.active, 1);
    EXPECT_EQ(h.think, hopper_look);
    EXPECT_EQ(h.timer, 6) << "woken into look with timer 0, then looked one frame";
}

TEST_F(Creatures, PlayerStompsTheHopper) {
    load_map(room);
    place_player(8, 3);
    Actor& p = player();
    p.y -= 3000;
    p.yv = 50;
    update_actor_box(p);
    Actor& h = creature(EP1_HOPPER, 8, 5, 52, 60, hopper_walk, hopper_hit);
    contact_pass();
    EXPECT_EQ(h.think, hopper_stunned);
    EXPECT_EQ(last_sound(), 31);
}

// The ice cannon fires once every 128 ticks when near the view; the block breaks on a wall into
// four shards, which fly through walls and vanish after 60 ticks.
TEST_F(Creatures, IceCannonBlocksAndShards) {
    load_map(room);
    park_player();
    playfield.scroll_tile_x = playfield.scroll_tile_y = 0;
    Effect& far = actor_tables.effects[spawn_effect()];
    far.kind = EP1_EFFECT_ICE_CANNON;
    far.x = 40; // beyond scroll_tile_x + 23
    far.y = 2;
    far.think = ice_cannon;
    Effect& near = actor_tables.effects[spawn_effect()];
    near.kind = EP1_EFFECT_ICE_CANNON;
    near.x = 17;
    near.y = 2;
    near.timer = 1; // straight up
    near.think = ice_cannon;
    timing.clock_set(127);
    effect_pass();
    EXPECT_EQ(actor_tables.actor_count, 1) << "nothing before the clock reaches 128";
    timing.clock_set(128);
    effect_pass();
    effect_pass();
    ASSERT_EQ(actor_tables.actor_count, 2) << "one block, from the near cannon only";
    Actor& b = actor_tables.actors[1];
    EXPECT_EQ(b.type, EP1_ICE_BLOCK);
    EXPECT_EQ(b.x, 17 << 12);
    EXPECT_EQ(b.yv, -200);
    EXPECT_EQ(last_sound(), 23);

    // Up into the ceiling... the room has none: put one above it.
    set_tile_at(17, 0, player_test::T_WALL);
    playfield.frame_ticks = 6;
    for (int f = 0; f < 5 && actor_tables.actors[1].type == EP1_ICE_BLOCK; f++) {
        timing.clock_set(timing.clock_get() + 6);
        think_pass();
    }
    EXPECT_EQ(last_sound(), 19);
    int shards = 0;
    for (int k = 1; k < actor_tables.actor_count; k++)
        if (actor_tables.actors[k].type == EP1_ICE_SHARD) shards++;
    EXPECT_EQ(shards, 4);
    for (int f = 0; f < 10; f++)
        think_pass();
    for (int k = 1; k < actor_tables.actor_count; k++)
        EXPECT_EQ(actor_tables.actors[k].type, 0) << "gone after 60 ticks";
}

TEST_F(Creatures, IceShardsPassThroughWalls) {
    load_map(room);
    park_player();
    Actor& s = creature(EP1_ICE_SHARD, 17, 2, 113, 300, ice_shard, contact_nothing);
    s.yv = -300;
    run(3);
    EXPECT_GT(s.x, 18 << 12) << "through the right wall";
}

TEST_F(Creatures, IceBlockFreezesThePlayerAndIsRemoved) {
    load_map(room);
    place_player(8, 3);
    Actor& b = creature(EP1_ICE_BLOCK, 8, 5, 112, 200, ice_flight, ice_touch);
    b.yv = -200;
    contact_pass();
    EXPECT_EQ(player().think, player_frozen);
    EXPECT_EQ(b.think, think_remove);
}

TEST_F(Creatures, BorderFlashesFor300Ticks) {
    start_border_flash();
    Effect& e = actor_tables.effects[0];
    EXPECT_EQ(e.kind, EP1_EFFECT_BORDER_FLASH);
    struct Step {
        uint32_t clock;
        uint8_t colour;
        int16_t kind;
    };
    const Step steps[] = {{64, 14, EP1_EFFECT_BORDER_FLASH},
                          {128, 3, EP1_EFFECT_BORDER_FLASH},
                          {192, 14, EP1_EFFECT_BORDER_FLASH}};
    for (const Step& s : steps) {
        timing.clock_set(s.clock);
        effect_pass();
        EXPECT_EQ(ega_screen.border_colour, ega_colour_number(s.colour));
        EXPECT_EQ(e.kind, s.kind);
    }
    e.timer = 300;
    timing.clock_set(64);
    effect_pass();
    EXPECT_EQ(ega_screen.border_colour, ega_colour_number(3));
    EXPECT_EQ(e.kind, 0);
}

} // namespace

namespace {

// A level with more creatures than the table holds spawns up to its size; the rest are dropped.
TEST_F(Creatures, SpawnerStopsAtTheTableSize) {
    std::vector<std::string> rows(12, std::string(40, '.'));
    load_map(rows);
    park_player();
    for (int r = 0; r < 12; r++)
        for (int c = 0; c < 10; c++)
            set_info_at(c, r, 1 + (r * 10 + c) % 5); // 120 creatures, every kind
    testing::internal::CaptureStderr();
    ep1_spawn_objects();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Warning: The actor table is full; a new actor is dropped\n") << "one warning";
    EXPECT_EQ(actor_tables.actor_count, MAX_ACTORS);
    for (int k = 1; k < MAX_ACTORS; k++)
        EXPECT_NE(actor_tables.actors[k].type, 0) << k;
    think_pass(); // the passes never reach the spare entry
    contact_pass();
}

} // namespace

namespace {

// Animation frames: small clock bit fields added to each state's base sprite, by the way it goes.
TEST_F(Creatures, AnimationFramesFollowTheClock) {
    struct Case {
        const char* name;
        uint16_t type, sprite;
        ThinkHandler think;
        int16_t xv;
        uint32_t clock;
        uint16_t expected;
    };
    const Case cases[] = {
        {"hopper walking right", EP1_HOPPER, 52, hopper_walk, 60, 16, 53},
        {"hopper walking left", EP1_HOPPER, 54, hopper_walk, -60, 32, 54},
        {"hopper looking", EP1_HOPPER, 48, hopper_look, 0, 96, 51},
        {"hopper stunned", EP1_HOPPER, 56, hopper_stunned, 0, 16, 57},
        {"runner looking", EP1_RUNNER, 60, runner_look, 0, 64, 62},
        {"runner running right", EP1_RUNNER, 64, runner_run, 60, 16, 65},
        {"runner running left", EP1_RUNNER, 66, runner_run, -60, 32, 66},
        {"walker right", EP1_WALKER, 88, walker_walk, 90, 96, 91},
        {"walker left", EP1_WALKER, 92, walker_walk, -90, 32, 93},
        {"walker pausing", EP1_WALKER, 96, walker_pause, 0, 32, 97},
        {"gunner right", EP1_GUNNER, 98, gunner_walk, 90, 8, 99},
        {"gunner left", EP1_GUNNER, 102, gunner_walk, -90, 24, 105},
        {"gunner pausing", EP1_GUNNER, 106, gunner_pause, 0, 16, 107},
        {"alien walking right", EP1_BIG_ALIEN, 74, big_alien_walk, 90, 48, 77},
        {"alien walking left", EP1_BIG_ALIEN, 70, big_alien_walk, -90, 16, 71},
        {"alien looking", EP1_BIG_ALIEN, 78, big_alien_look, 0, 96, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actor_tables_reset();
        load_map(room);
        park_player();
        Actor& a = creature(c.type, 9, 5, c.sprite, c.xv, c.think, contact_nothing);
        timing.clock_set(c.clock - uint32_t(playfield.frame_ticks)); // the frame adds its ticks
        run(1);
        EXPECT_EQ(a.sprite, c.expected);
    }
}

} // namespace

namespace {

// The shared big alien in each episode: which shots hit it and when it dies.
TEST_F(Creatures, BigAlienHitsByEpisode) {
    struct Case {
        int episode;
        uint16_t shot;
        int16_t health;
        bool dies, hurt;
        uint16_t dying_sprite;
        int16_t frames;
    };
    const Case cases[] = {
        {EPISODE_1, EP1_PLAYER_SHOT, 0, true, false, 82, 6},
        {EPISODE_1, EP1_ENEMY_SHOT, 1, false, true, 0, 0},
        {EPISODE_1, EP1_DEAD, 0, false, false, 0, 0},
        {EPISODE_2, EP2_PLAYER_SHOT, 1, true, false, 86, 2},
        {EPISODE_2, EP2_ENEMY_SHOT, 2, false, true, 0, 0},
        {EPISODE_3, EP3_PLAYER_SHOT, 1, true, false, 75, 2},
        {EPISODE_3, EP3_CREATURE_SHOT, 1, true, false, 75, 2},
        {EPISODE_3, 10, 1, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.episode + 1) + ", shot " + std::to_string(c.shot));
        startup.episode = c.episode;
        actor_tables_reset();
        Actor alien{}, shot{};
        alien.type = 2;
        alien.health = c.health;
        alien.think = big_alien_walk;
        shot.type = c.shot;
        big_alien_hit(&alien, &shot);
        EXPECT_EQ(alien.think == think_dying, c.dies);
        EXPECT_EQ(alien.health, c.hurt ? c.health - 1 : c.health);
        if (c.dies) {
            EXPECT_EQ(alien.sprite, c.dying_sprite);
            EXPECT_EQ(alien.aux1, c.frames);
            // Only episode 1's alien flashes the border as it dies.
            EXPECT_EQ(actor_tables.effect_count, c.episode == EPISODE_1 ? 1 : 0);
            EXPECT_EQ(actor_tables.effects[0].kind, c.episode == EPISODE_1 ? EP1_EFFECT_BORDER_FLASH : 0);
        }
    }
    startup.episode = EPISODE_1;
}

// Episode 2's enemy shot: lower on its creature, its own sprite, through types 4, 6 and 13.
TEST_F(Creatures, EnemyShotOfEpisode2) {
    startup.episode = EPISODE_2;
    load_map(room);
    park_player();
    spawn_enemy_shot(8 << 12, 2 << 12, 350);
    Actor& s = actor_tables.actors[1];
    EXPECT_EQ(s.type, EP2_ENEMY_SHOT);
    EXPECT_EQ(s.y, (2 << 12) + 2304);
    EXPECT_EQ(s.sprite, 123);
    for (uint16_t through : {EP2_JUMPER, EP2_FLYER, EP2_DEAD}) {
        Actor other{};
        other.type = through;
        enemy_shot_touch(&s, &other);
        EXPECT_EQ(s.think, enemy_shot_flight) << through;
    }
    Actor other{};
    other.type = EP2_CRAWLER;
    enemy_shot_touch(&s, &other);
    EXPECT_EQ(s.think, think_explosion);
    EXPECT_TRUE(s.sprite == 124 || s.sprite == 125);
    startup.episode = EPISODE_1;
}

} // namespace
