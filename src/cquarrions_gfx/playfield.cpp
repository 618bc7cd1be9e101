// Placeholder until the playfield module is written.
#include "cquarrions_gfx/playfield.h"
uint16_t frame_ticks = 6;
uint16_t tile_anim_shift = 7;
uint16_t anim_phase;
void (*frame_hook)();
void pace_frame() {}
int place_sprite(int32_t, int32_t, uint16_t) { return 0; }
int place_tile(int32_t, int32_t, uint16_t) { return 0; }
void refresh_screen() {}
void invalidate_tiles() {}
