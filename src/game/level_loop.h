// One level from start to end, and the view following the player. The view itself
// (scroll_x, scroll_y, scroll_tile_x, scroll_tile_y) is kept with the playfield.
#pragma once
#include <cstdint>

#include "cquarrions_gfx/playfield.h"

extern int16_t level_result;

int play_level(int n);
void scroll_follow_player();
