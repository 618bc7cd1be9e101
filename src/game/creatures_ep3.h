// Episode 3's creatures, platforms, targets, cannons, lifts and sliding platforms, its closing
// sequences, and the spawner that creates them from a level's info plane. The big alien and
// the hopper are the shared ones.
#pragma once
#include <cstdint>

struct Actor;
struct Effect;

struct Ep3Creatures {
    // The first-kind targets destroyed; the story screen of level 16 sets it to 0.
    uint16_t targets_destroyed = 0;
};
extern Ep3Creatures ep3_creatures;
// No target destroyed, as at program start.
void ep3_creatures_reset();

// The episode's spawner: loads the level numbered level_state.level_number and creates what
// its info plane holds, row by row, each row from the left, and puts the player on his start.
void ep3_spawn_objects();
// The think pass's wake-up change: a running runner walks again.
void ep3_install_creature_hooks();
void runner_wake();

// The thrower (type 4) and its creature shot (type 16).
void thrower_walk();
void thrower_throw();
void thrower_hit(Actor* self, Actor* other);
void spawn_creature_shot(int32_t x, int32_t y, int16_t xv);
void creature_shot_flight();
void creature_shot_touch(Actor* self, Actor* other);
// The shooter (type 5) and its shot (type 17), which passes through walls.
void shooter_walk();
void shooter_shoot();
void shooter_hit(Actor* self, Actor* other);
void shooter_shot_flight();
// The jumper (type 6): watches the player and leaps.
void jumper_watch();
void jumper_leap();
void jumper_hit(Actor* self, Actor* other);
// The runner (type 7): walks, warms up in view, runs away from the player.
void ep3_runner_walk();
void ep3_runner_warm_up();
void ep3_runner_run();
void ep3_runner_hit(Actor* self, Actor* other);
// The bouncing block (type 8) and hazard (type 9).
void block_bounce();
void hazard_bounce();
// The platform (type 10): glides sideways or up and down.
void ep3_platform_glide();
void ep3_platform_pause();
// The two kinds of target (types 13 and 12).
void first_target_pulse();
void first_target_hit(Actor* self, Actor* other);
void second_target_blink();
void second_target_hit(Actor* self, Actor* other);
// The effects: cannons (kind 5) and their shots, the lift (6), the sliding platform (7), the
// closing sweeps after the targets (8 and 9).
void cannon(Effect* e);
void cannon_shot_flight();
void lift(Effect* e);
void sliding_platform(Effect* e);
void closing_sweep(Effect* e);
void final_sweep(Effect* e);
