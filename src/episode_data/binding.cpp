// Placeholder until the binding module is written.
#include "episode_data/binding.h"
char data_ext[4] = "LM1";
int episode_tile_count;
uint16_t* tile_anim_map[4];
uint32_t (*clock_get)();
void (*clock_set)(uint32_t);
uint32_t (*frame_mark_get)();
void (*frame_mark_set)(uint32_t);
void (*continue_game_action)();
void install_clock_slots(bool) {}
void bind_episode() {}
void build_tile_anim_map(int) {}
int to_upper(int c) { return c; }
void set_data_ext(int) {}
