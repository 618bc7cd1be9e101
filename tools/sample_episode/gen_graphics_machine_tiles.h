// The tiles that episode 2's demolition and episode 3's lifts and sliding platforms write into
// the map, drawn in their own looks.
#pragma once
#include "sample_episode/gen_graphics_canvas.h"

// Draws tile n of the episode into c when it is one of those tiles; false for any other tile.
bool sample_machine_tile(int episode, int n, sample_art_draw::Canvas& c);
