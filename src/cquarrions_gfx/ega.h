// The emulated EGA display memory, palette and border, and the drawing primitives.
#pragma once
#include <cstddef>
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

// Full-screen picture files: a signed 32-bit expanded length, then runs of packed data that
// expand to four planes of 8000 bytes, each at a multiple of 8192.
enum { PICTURE_PLANES_SIZE = 32768, PICTURE_WIDTH = 320, PICTURE_HEIGHT = 200 };
// Expands a whole picture file into planes (zeroed first); returns the number of bytes the
// runs produced (bytes past the buffer are counted but not written).
size_t decode_picture(const uint8_t* data, size_t size, uint8_t planes[PICTURE_PLANES_SIZE]);
// Colour numbers of the 320x200 picture held in planes, row by row.
void picture_to_pixels(const uint8_t planes[PICTURE_PLANES_SIZE],
                       uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT]);
