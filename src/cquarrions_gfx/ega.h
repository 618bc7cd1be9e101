// The emulated EGA display memory, palette and border, and the drawing primitives.
#pragma once
#include <cstdint>

enum { EGA_WIDTH = 384, EGA_HEIGHT = 1024, EGA_SIZE = EGA_WIDTH * EGA_HEIGHT }; // 0x60000

// The emulated adapter: display memory and registers, as at program start.
struct EgaState {
    uint8_t ega_pixels[EGA_SIZE] = {}; // colour numbers 0..15, rows EGA_WIDTH apart
    uint32_t draw_offset = 0;          // byte offset every primitive adds to its position
    uint32_t display_start = 0;        // the visible picture starts at display_start + pel_pan
    uint16_t pel_pan = 0;
    int16_t vidMode = 0; // -1, 3 or 0xD; 0 until the first set_video_mode
    uint8_t palette_regs[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    uint8_t border_colour = 0;
    uint8_t screen_dirty = 0; // set by every drawing, cleared by present_frame
};
extern EgaState ega_screen;

// Puts the adapter back as at program start.
void ega_reset();

// Positions: col in 8-pixel columns, y in pixel rows, both from draw_offset. Every primitive
// converts the rectangle it drew (update_region) and sets screen_dirty. The DOS game never
// clipped; here a rectangle row that would pass the end of ega_pixels is left out (the game
// itself stays inside its pages, so this only guards against wrapped positions).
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

// Number of rows of a width x height rectangle at byte p that lie wholly inside ega_pixels.
int rows_inside_ega(uint64_t p, int width, int height);
