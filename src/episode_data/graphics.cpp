// Placeholder until the graphics module is written.
#include "episode_data/graphics.h"
DecodedGraphics gfx;
void load_graphics() {}
int lz_decompress(FILE*, uint8_t*) { return 1; }
