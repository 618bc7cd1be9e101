// Placeholder until the controls module is written.
#include "game/controls.h"
int16_t abort_game;
int16_t demo_mode;
void read_control(ControlState& s, int) { s = {8, 0, 0}; }
uint8_t random_byte() { return 0; }
void seed_random_byte(bool) {}
void random_seed(bool) {}
uint16_t random_next(uint16_t) { return 0; }
