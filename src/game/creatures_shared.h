// Behaviours that several episodes share: the big alien (all three), the enemy shot (episodes
// 1 and 2), the border flash that marks the alien's death, and the toward-the-player rule.
#pragma once
#include <cstdint>

struct Actor;
struct Effect;

// A velocity of the given speed toward the player: positive when x is left of the player's x
// at this moment (slot 0), negative otherwise.
int16_t toward_player(int16_t speed, int32_t x);

// The shape of episode 2's and 3's spawners: loads the level numbered level_state.level_number,
// installs the episode's creature hooks, empties the spare table entries (a new level warns
// afresh) and visits every cell of the info plane row by row: the player's start cell (255)
// puts the player there, every other value goes to spawn_cell with the cell and its position.
void spawn_level_objects(void (*install_hooks)(),
                         void (*spawn_cell)(uint16_t value, int32_t c, int32_t r, int32_t x, int32_t y));

// The big alien at position (x, y): 90 toward the player, looking at its look sprite; health 3
// (104 on episode 1's level 16) in episode 1, 1 in the others.
void spawn_big_alien(int32_t x, int32_t y);
void big_alien_walk();
void big_alien_in_air();
void big_alien_look();
void big_alien_hit(Actor* self, Actor* other);
// The alien's death, on its table entry: sound, first dying frame, the flash in episode 1.
void kill_big_alien(Actor& alien, bool flash);

// An enemy shot fired from (x, y) with velocity xv; it explodes at once when it starts in a wall.
void spawn_enemy_shot(int32_t x, int32_t y, int16_t xv);
void enemy_shot_flight();
void enemy_shot_touch(Actor* self, Actor* other);

// The border flashing yellow and cyan for 300 ticks (kind 5 in episode 1, 4 in the others).
void start_border_flash();
void border_flash(Effect* e);
