// Episode 2's creatures, platforms and target machines, and the spawner that creates them from
// a level's info plane. The hopper (type 3) is episode 3's too.
#pragma once
#include <cstdint>

struct Actor;
struct Effect;

// The episode's spawner: loads the level numbered level_state.level_number and creates what
// its info plane holds, row by row, each row from the left, and puts the player on his start.
void ep2_spawn_objects();
// The hooks of the think pass and the player's stomp: episode 2 has none.
void ep2_install_creature_hooks();

// The hopper (type 3 in episodes 2 and 3) at tile (c, r): walks fast and leaps.
void spawn_type3_hopper(int32_t c, int32_t r);
void type3_hopper_walk();
void type3_hopper_in_air();
void type3_hopper_hit(Actor* self, Actor* other);
// The walker (type 4): walks, dashes, jumps while the lights are on, stops to shoot.
void ep2_walker_walk();
void ep2_walker_in_air();
void ep2_walker_shoot();
void ep2_walker_hit(Actor* self, Actor* other);
// The crawler (type 5): creeps around floors, walls and ceilings.
void crawler_floor();
void crawler_right_wall();
void crawler_ceiling();
void crawler_left_wall();
void crawler_falling();
void crawler_hit(Actor* self, Actor* other);
// The flyer (type 6): flies, pauses at walls, stops for bursts of enemy shots.
void flyer_fly();
void flyer_pause();
void flyer_burst();
// The moving platform (type 7): glides sideways and pauses at walls.
void ep2_platform_glide();
void ep2_platform_pause();
// The target machine (type 8) and the demolition its destruction starts (effect kind 5).
void machine_idle();
void machine_hit(Actor* self, Actor* other);
void demolition(Effect* e);
