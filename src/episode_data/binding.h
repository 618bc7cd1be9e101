// The episode's handler slots and the game tables pointed into EpisodeImage.
#pragma once
#include <cstdint>

extern char data_ext[4];     // "LM1", "LM2" or "LM3"
extern int episode_tile_count; // 611, 689 or 715 (the tables' size)
extern uint16_t* tile_anim_map[4];

// Clock and menu slots installed by start_episode according to compat_demomode.
extern uint32_t (*clock_get)();
extern void (*clock_set)(uint32_t);
extern uint32_t (*frame_mark_get)();
extern void (*frame_mark_set)(uint32_t);
extern void (*continue_game_action)();

void install_clock_slots(bool demomode);
void bind_episode();
void build_tile_anim_map(int tile_count);
int to_upper(int c);
void set_data_ext(int episode);
