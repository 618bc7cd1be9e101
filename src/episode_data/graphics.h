// The running episode's graphics: the decoded forms the drawing primitives use, and their
// loading at boot with the display switched on the way.
#pragma once
#include "episode_data/graphics_format.h"

// The decoded graphics of the running episode, kept for the whole run.
extern DecodedGraphics gfx;
// Forgets the decoded graphics, as at program start.
void graphics_reset();

// Reads the current episode's three files into gfx, switching the display to mode 0xD and
// showing the loading bitmap on the way. A missing or damaged file ends the program through
// the text console with a message naming the file.
void load_graphics();
