// Placeholder until the level loop is written.
#include "game/level_loop.h"
int16_t level_result;
int play_level(int) { return 0; }
void scroll_follow_player() {}
