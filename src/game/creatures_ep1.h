// Episode 1's creatures, target objects, ice cannons and map constructions, and the spawner
// that creates them from a level's info plane.
#pragma once

struct Actor;
struct Effect;

// The episode's spawner: loads the level numbered level_state.level_number and creates what
// its info plane holds, row by row, each row from the left, and puts the player on his start.
void ep1_spawn_objects();
// The hooks the player's stomp and the wake-up rule of the think pass wait for.
void ep1_install_creature_hooks();

// The hopper (type 2): walks, hops, looks around; stunned by a stomp.
void hopper_walk();
void hopper_look();
void hopper_stunned();
void hopper_hit(Actor* self, Actor* other);
void hopper_wake(); // the wake-up change: a stunned hopper looks around again
// The runner (type 3): looks around, then runs at the player.
void runner_look();
void runner_run();
void runner_hit(Actor* self, Actor* other);
// The walker (type 5): walks and pauses at walls and ledges.
void walker_walk();
void walker_pause();
void walker_shot_pause(Actor* self, Actor* other);
// The gunner (type 6): drops to a floor, walks, pauses and fires enemy shots.
void gunner_drop();
void gunner_walk();
void gunner_pause();
void gunner_fire();
// The target object (type 8): shot, it explodes, starts a construction and kills the alien.
void target_hit(Actor* self, Actor* other);
// The ice cannon (effect kind 3), its ice block (type 15) and the block's shards (type 12).
void ice_cannon(Effect* e);
void ice_flight();
void ice_shard();
void ice_touch(Actor* self, Actor* other);
// The construction after a target is shot (effect kind 4).
void construction(Effect* e);
