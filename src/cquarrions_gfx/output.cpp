// Placeholder until the output module is written.
#include "cquarrions_gfx/output.h"
const Rgb standard_colours[16] = {};
void prepare_output_pixels() {}
void apply_palette() {}
void update_region(uint32_t, int, int) {}
void update_text_cells(int, int, int, int) {}
void set_text_cursor(int, int) {}
void show_text_screen(const uint8_t*) {}
