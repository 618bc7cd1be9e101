// A level of episode 1 with every kind of creature, recorded through play_level with scripted
// keys, replays identically twice: the same game state, the same actors and the same picture.
// The creatures' randomness comes only from the demo's seeded random sources.
#include "game/actor_types.h"
#include "game/creatures_ep3.h"
#include "game/replay_fixture.h"

namespace {
class CreatureReplay : public ReplayFixture {};
} // namespace

TEST_F(CreatureReplay, AllCreaturesLevelReplaysIdenticallyTwice) {
    ASSERT_NO_FATAL_FAILURE(boot(0));
    // Walk, jump, fire at what comes, stand and watch, walk on.
    const std::vector<SampleDemoStep> steps = {
        {12, 2, false, false}, {8, 2, true, false}, {10, 2, false, false}, {1, 8, true, true},
        {40, 8, false, false}, {1, 8, true, true},  {20, 2, false, false}, {200, 8, false, false},
    };
    const Outcome rec = record(2, steps);
    std::set<int32_t> types;
    for (size_t i = 0; i < rec.actors.size(); i += 4)
        types.insert(rec.actors[i]);
    EXPECT_GE(rec.actors.size() / 4, 7u) << "the player and the level's creatures";
    EXPECT_TRUE(types.count(EP1_ICE_BLOCK)) << "the ice cannon fired";
    const Outcome first = play(recorded);
    const Outcome second = play(recorded);
    EXPECT_TRUE(first == rec);
    EXPECT_TRUE(second == rec);
    EXPECT_EQ(first.actors, rec.actors);
    EXPECT_EQ(first.picture, rec.picture);
}

// The sample episode's level 2 holds every creature of episode 1 and an ice cannon; level 1,
// which the demos play, only a target object.
TEST_F(CreatureReplay, SampleLevelsHoldTheCreatures) {
    ASSERT_NO_FATAL_FAILURE(boot(0));
    const std::set<int> every = {EP1_HOPPER, EP1_RUNNER, EP1_BIG_ALIEN, EP1_WALKER, EP1_GUNNER, EP1_TARGET};
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        actor_tables_reset();
        actor_tables.actor_count = 1;
        level_state.level_number = uint16_t(n);
        episode_binding.ep_spawn_objects();
        std::set<int> types;
        for (int k = 1; k < actor_tables.actor_count; k++)
            types.insert(actor_tables.actors[k].type);
        if (n == 1) {
            EXPECT_EQ(types, std::set<int>{EP1_TARGET});
        } else {
            EXPECT_EQ(types, every);
            ASSERT_GE(actor_tables.effect_count, 1);
            EXPECT_EQ(actor_tables.effects[0].kind, EP1_EFFECT_ICE_CANNON);
        }
    }
}

// Episodes 2 and 3: level 2 holds every creature and machine of the episode, level 1 (the demos'
// level) only a target, and level 2 played by a script replays identically twice.
namespace {
class LaterCreatureReplay : public CreatureReplay {
protected:
    void check(int episode, const std::set<int>& every, const std::multiset<int>& machines, int level1) {
        ASSERT_NO_FATAL_FAILURE(boot(episode));
        for (int n : {1, 2}) {
            SCOPED_TRACE(n);
            actor_tables_reset();
            actor_tables.actor_count = 1;
            level_state.level_number = uint16_t(n);
            episode_binding.ep_spawn_objects();
            std::set<int> types;
            for (int k = 1; k < actor_tables.actor_count; k++)
                types.insert(actor_tables.actors[k].type);
            std::multiset<int> effects;
            for (int k = 0; k < actor_tables.effect_count; k++)
                effects.insert(actor_tables.effects[k].kind);
            EXPECT_EQ(types, n == 1 ? std::set<int>{level1} : every);
            EXPECT_EQ(effects, n == 1 ? std::multiset<int>{} : machines);
        }
        // Walk, jump, fire at what comes, stand and watch, walk on.
        const std::vector<SampleDemoStep> steps = {
            {12, 2, false, false}, {8, 2, true, false}, {10, 2, false, false}, {1, 8, true, true},
            {40, 8, false, false}, {1, 8, true, true},  {20, 2, false, false}, {200, 8, false, false},
        };
        const Outcome rec = record(2, steps);
        const Outcome first = play(recorded);
        const Outcome second = play(recorded);
        EXPECT_TRUE(first == rec);
        EXPECT_TRUE(second == rec);
        EXPECT_EQ(first.actors, rec.actors);
        EXPECT_EQ(first.picture, rec.picture);
    }
};
} // namespace

TEST_F(LaterCreatureReplay, Episode2AllCreaturesLevel) {
    check(EPISODE_2,
          {EP2_BIG_ALIEN, EP2_HOPPER, EP2_JUMPER, EP2_CRAWLER, EP2_FLYER, EP2_PLATFORM, EP2_TARGET}, {},
          EP2_TARGET);
}

TEST_F(LaterCreatureReplay, Episode3AllCreaturesLevel) {
    check(EPISODE_3,
          {EP3_BIG_ALIEN, EP3_HOPPER, EP3_THROWER, EP3_SHOOTER, EP3_JUMPER, EP3_RUNNER, EP3_BLOCK, EP3_HAZARD,
           EP3_PLATFORM, EP3_FIRST_TARGET, EP3_SECOND_TARGET},
          {EP3_EFFECT_CANNON, EP3_EFFECT_CANNON, EP3_EFFECT_LIFT, EP3_EFFECT_SLIDING_PLATFORM},
          EP3_FIRST_TARGET);
}

// DEMO2 of episodes 2 and 3 plays the all-creatures level: recording its script gives the
// file's bytes up to the frame in which the level ends (the hero dies in the pit), and the file
// replays to the same end.
TEST_F(LaterCreatureReplay, Demo2IsItsScriptOnTheAllCreaturesLevel) {
    for (int ep : {EPISODE_2, EPISODE_3}) {
        SCOPED_TRACE("episode " + std::to_string(ep + 1));
        ASSERT_NO_FATAL_FAILURE(boot(ep));
        ASSERT_EQ(sample_demo_count(ep), 3);
        EXPECT_EQ(sample_demo_level(ep, 2), 2);
        const std::vector<uint8_t> file = sample_demo(ep, 2);
        ASSERT_EQ(file[0], 2);
        const Outcome rec = record(2, sample_demo_script(ep, 2));
        ASSERT_FALSE(rec.actors.empty());
        EXPECT_EQ(rec.actors[0], 0) << "the level ends with the hero's death";
        ASSERT_LE(recorded.size(), file.size());
        EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), file.begin()));
        EXPECT_LT(file.size() - recorded.size(), 30u) << "the script ends soon after the level";
        const Outcome played = play(file);
        EXPECT_TRUE(played == rec);
    }
}

// The sample episodes can be won: a player shot at each of episode 2's eight target machines
// marks every flag of targets_hit, and on episode 3's level 16 the six first-kind targets start
// the closing sweep and the second-kind one stops the table and wins the level when its sweep
// ends, with the player left as he was.
namespace {
class SampleTargets : public CreatureReplay {
protected:
    // A player shot of the episode resting on the actor in slot k, then the contact pass.
    static void shoot(int k, uint16_t shot_type) {
        Actor& target = actor_tables.actors[k];
        Actor& s = actor_tables.actors[spawn_actor()];
        s.type = shot_type;
        s.x = target.x;
        s.y = target.y;
        s.sprite = 4; // any sprite with a box
        s.think = think_nothing;
        s.contact = player_shot_contact;
        update_actor_box(target);
        update_actor_box(s);
        contact_pass();
    }
    static void level_start(int n) {
        actor_tables_reset();
        actor_tables.actors[0].type = TYPE_PLAYER; // far away: his box was never computed
        actor_tables.actors[0].active = 1;
        actor_tables.actors[0].think = think_nothing;
        actor_tables.actors[0].contact = contact_nothing;
        actor_tables.actor_count = 1;
        level_state.level_number = uint16_t(n);
        episode_binding.ep_spawn_objects();
    }
    static std::vector<int> slots_of(uint16_t type) {
        std::vector<int> slots;
        for (int k = 1; k < actor_tables.actor_count; k++)
            if (actor_tables.actors[k].type == type) slots.push_back(k);
        return slots;
    }
};
} // namespace

TEST_F(SampleTargets, Episode2EightMachinesMarkEveryTarget) {
    ASSERT_NO_FATAL_FAILURE(boot(EPISODE_2));
    reset_game_state();
    const int levels[8] = {4, 6, 7, 9, 11, 13, 15, 16};
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE("level " + std::to_string(levels[i]));
        level_start(levels[i]);
        const std::vector<int> machines = slots_of(EP2_TARGET);
        ASSERT_EQ(machines.size(), 1u);
        const int32_t score = game_state.score;
        shoot(machines[0], EP2_PLAYER_SHOT);
        EXPECT_EQ(actor_tables.actors[machines[0]].type, 0) << "destroyed";
        EXPECT_EQ(game_state.score - score, 10000);
        for (int k = 0; k < 8; k++)
            EXPECT_EQ(game_state.targets_hit[k], k <= i ? 1 : 0) << "flag " << k;
    }
}

TEST_F(SampleTargets, Episode3LastLevelClosesAndIsWon) {
    ASSERT_NO_FATAL_FAILURE(boot(EPISODE_3));
    reset_game_state();
    ep3_creatures_reset();
    level_loop.level_result = 0;
    level_start(16);
    const std::vector<int> first = slots_of(EP3_FIRST_TARGET), second = slots_of(EP3_SECOND_TARGET);
    ASSERT_EQ(first.size(), 6u);
    ASSERT_EQ(second.size(), 1u);
    playfield.frame_ticks = 6;
    playfield.scroll_tile_x = 16; // the view on the targets: they stay awake
    playfield.scroll_tile_y = 6;
    auto effect_frames = [](int n) {
        for (int f = 0; f < n; f++) {
            timing.clock_set(timing.clock_get() + 6);
            think_pass(); // the blasts' explosions end
            effect_pass();
        }
    };
    auto has_effect = [](int16_t kind) {
        for (int k = 0; k < actor_tables.effect_count; k++)
            if (actor_tables.effects[k].kind == kind) return true;
        return false;
    };
    for (size_t i = 0; i < first.size(); i++) {
        shoot(first[i], EP3_PLAYER_SHOT);
        EXPECT_EQ(ep3_creatures.targets_destroyed, i + 1);
        EXPECT_EQ(has_effect(EP3_EFFECT_CLOSING), i == 5);
    }
    // The closing sweep: 13 rows, one every 30 ticks, through the floor of columns 17 to 19.
    const int32_t floor_row = level_map.map_height - 5;
    EXPECT_NE(tile_at(17, floor_row), 169);
    effect_frames(13 * 5 + 1);
    EXPECT_FALSE(has_effect(EP3_EFFECT_CLOSING));
    EXPECT_EQ(tile_at(17, floor_row), 169);
    EXPECT_EQ(tile_at(19, floor_row), 169);

    // The sweep's last blasts end before the second target is shot (the sample puts it in the
    // swept columns, near the start).
    for (int f = 0; f < 100 && !slots_of(EP3_DEAD).empty(); f++)
        effect_frames(1);
    ASSERT_TRUE(slots_of(EP3_DEAD).empty());
    ASSERT_EQ(actor_tables.actors[second[0]].type, EP3_SECOND_TARGET);
    playfield.scroll_tile_x = 0; // the view on the second target, near the start: it wakes
    effect_frames(1);
    const Actor player = actor_tables.actors[0];
    shoot(second[0], EP3_PLAYER_SHOT);
    EXPECT_EQ(actor_tables.actor_count, 0);
    EXPECT_TRUE(has_effect(EP3_EFFECT_FINAL));
    int frames = 0;
    while (level_loop.level_result == 0 && frames < 200) {
        effect_frames(1);
        frames++;
        ASSERT_EQ(actor_tables.actor_count, 0);
    }
    EXPECT_EQ(level_loop.level_result, 1);
    EXPECT_EQ(frames, 74); // 22 steps of 20 ticks
    EXPECT_EQ(actor_tables.actors[0].type, TYPE_PLAYER);
    EXPECT_EQ(std::memcmp(&actor_tables.actors[0], &player, sizeof player), 0) << "the player is untouched";
    EXPECT_EQ(tile_at(12, floor_row), 169) << "the floor under columns 8 to 16 is blasted";
}

// The lift and the sliding platform of episode 3's sample level 2 carry the player standing on
// them, down and back up their tracks: after every frame his feet are on the last unit above
// the lift's floor or the platform's plank, and he stands.
TEST_F(SampleTargets, LiftAndSlidingPlatformCarryThePlayer) {
    struct Case {
        const char* what;
        int16_t kind;
        int32_t column_offset; // the player's column from the effect's
        int32_t floor_offset;  // the row he stands on from the effect's
        int frames;            // a whole trip down and up again
    };
    const Case cases[] = {
        {"lift, on the floor of its left side", EP3_EFFECT_LIFT, -1, 2, 140},
        {"sliding platform, on its plank", EP3_EFFECT_SLIDING_PLATFORM, 1, 0, 150},
    };
    ASSERT_NO_FATAL_FAILURE(boot(EPISODE_3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_game_state();
        level_start(2);
        // Only the player and the machine under test.
        for (int k = 1; k < actor_tables.actor_count; k++)
            actor_tables.actors[k].type = 0;
        int slot = -1;
        for (int k = 0; k < actor_tables.effect_count; k++) {
            if (actor_tables.effects[k].kind == c.kind)
                slot = k;
            else
                actor_tables.effects[k].kind = 0;
        }
        ASSERT_GE(slot, 0);
        const Effect& e = actor_tables.effects[slot];
        playfield.frame_ticks = 6;
        for (int f = 0; f < 7; f++) { // its first step draws it in the map
            timing.clock_set(timing.clock_get() + 6);
            effect_pass();
        }
        Actor& p = actor_tables.actors[0];
        p = Actor{};
        p.type = TYPE_PLAYER;
        p.active = 1;
        p.sprite = 4;
        p.x = (e.x + c.column_offset) << 12;
        p.think = player_ground;
        p.contact = player_contact_3;
        update_actor_box(p);
        p.y = ((e.y + c.floor_offset) << 12) - 1 - (p.bottom - p.y);
        update_actor_box(p);
        player_state.direction = 8;
        player_state.jump = player_state.pogo = 0;
        playfield.frame_ticks = 6;
        playfield.scroll_tile_x = int16_t(e.x - 10);
        playfield.scroll_tile_y = int16_t(e.y - 5);
        int32_t lowest = e.y, highest = e.y;
        const int32_t start = e.y;
        for (int f = 0; f < c.frames; f++) {
            SCOPED_TRACE("frame " + std::to_string(f));
            timing.clock_set(timing.clock_get() + 6);
            think_pass();
            contact_pass();
            effect_pass();
            ASSERT_EQ(p.bottom, ((e.y + c.floor_offset) << 12) - 1);
            ASSERT_EQ(p.think, player_ground);
            lowest = std::max(lowest, e.y);
            highest = std::min(highest, e.y);
        }
        EXPECT_GT(lowest, start) << "it went down";
        EXPECT_LT(highest, lowest) << "and up again";
    }
}
