// Texts of the launcher's picture in the IBM PC ROM fonts the program carries: the menus in the
// EGA 8x14 font, the binding grid in the CGA 8x8 font, one glyph every 8 pixels.
#pragma once
#include <cstdint>

constexpr int GLYPH_ADVANCE = 8;     // pixels from one character to the next
constexpr int MENU_LINE_HEIGHT = 14; // EGA glyph rows; also the distance between text lines
constexpr int GRID_GLYPH_HEIGHT = 8; // CGA glyph rows

// One EGA glyph at (x, y) of the launcher picture in colour; its blank pixels are left alone.
void draw_menu_glyph(int x, int y, uint8_t glyph, int colour);
// Text in the EGA font from (x, y); a newline returns to x, 14 pixels down.
void draw_menu_text(int x, int y, const char* text, int colour);
// One line of text in the CGA font from (x, y), in colour 0 (the grid's cell texts).
void draw_grid_text(int x, int y, const char* text);

// 1 + the number of newlines of text.
int text_line_count(const char* text);
// The length in characters of the longest line of text.
int text_longest_line(const char* text);
