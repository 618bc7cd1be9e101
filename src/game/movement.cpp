// Placeholder until the movement module is written.
#include "game/movement.h"
void apply_gravity() {}
void accel_x(int16_t) {}
void accel_y(int16_t, int16_t) {}
int move_actor() { return 0; }
int clip_move() { return 0; }
void push_on_platform(Actor*, Actor*) {}
void push_aside(Actor*, Actor*) {}
