// Movement of cur_actor: velocity integration, gravity, acceleration and tile collision.
#pragma once
#include <cstdint>

struct Actor;

enum { BLOCK_LEFT = 1, BLOCK_DOWN = 2, BLOCK_RIGHT = 4, BLOCK_UP = 8 };

void apply_gravity();
void accel_x(int16_t a);
void accel_y(int16_t limit, int16_t a);
int move_actor();
int clip_move();
void push_on_platform(Actor* player, Actor* creature);
void push_aside(Actor* player, Actor* creature);
