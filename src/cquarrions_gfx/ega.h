// The emulated EGA display memory, palette and border, and the drawing primitives.
#pragma once
#include <cstdint>

enum { EGA_WIDTH = 384, EGA_HEIGHT = 1024, EGA_SIZE = EGA_WIDTH * EGA_HEIGHT }; // 0x60000

extern uint8_t ega_pixels[EGA_SIZE];
extern uint32_t draw_offset;
extern uint32_t display_start;
extern uint16_t pel_pan;
extern int16_t vidMode;
extern uint8_t palette_regs[16];
extern uint8_t border_colour;
extern uint8_t screen_dirty;

void draw_char(uint16_t col, uint16_t y, uint16_t glyph);
void draw_sprite(uint16_t col, uint16_t y, uint16_t sprite_shift);
void draw_tile(uint16_t col, uint16_t y, uint16_t tile);
void draw_bitmap(uint16_t col, uint16_t y, uint16_t bitmap);
void scroll_window_rows(uint16_t top, uint16_t bottom, int direction);
void set_palette(const uint8_t values[17]);
void set_border_colour(uint8_t value);
void show_picture_file(const char* name);
// 6-bit EGA palette value to colour number under the 200-line rule.
uint8_t ega_colour_number(uint8_t value);
