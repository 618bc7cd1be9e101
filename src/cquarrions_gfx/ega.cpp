// Placeholder until the EGA module is written.
#include "cquarrions_gfx/ega.h"
uint8_t ega_pixels[EGA_SIZE];
uint32_t draw_offset, display_start;
uint16_t pel_pan;
int16_t vidMode;
uint8_t palette_regs[16], border_colour, screen_dirty;
void draw_char(uint16_t, uint16_t, uint16_t) {}
void draw_sprite(uint16_t, uint16_t, uint16_t) {}
void draw_tile(uint16_t, uint16_t, uint16_t) {}
void draw_bitmap(uint16_t, uint16_t, uint16_t) {}
void scroll_window_rows(uint16_t, uint16_t, int) {}
void set_palette(const uint8_t*) {}
void set_border_colour(uint8_t) {}
void show_picture_file(const char*) {}
uint8_t ega_colour_number(uint8_t v) { return (v & 7) | ((v & 0x10) ? 8 : 0); }
