// The two-page scrolling playfield: frame pacing, sprite and tile queues, and the refresh.
#pragma once
#include <cstdint>

extern uint16_t frame_ticks;
extern uint16_t tile_anim_shift;
extern uint16_t anim_phase; // current tile animation phase 0..3 read by draw_tile
extern void (*frame_hook)();

void pace_frame();
int place_sprite(int32_t x, int32_t y, uint16_t sprite);
int place_tile(int32_t x, int32_t y, uint16_t tile);
void refresh_screen();
void invalidate_tiles();
