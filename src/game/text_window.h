// Text windows and fonts: the text cursor, framed windows, string and number output in the
// font's two halves, the BIOS-style key read and peek, the blinking-cursor key wait and a
// one-line editor. Positions are character cells (column × 8 pixels, row × 8 pixels) from
// draw_offset; values are unsigned 16-bit and never clipped.
#pragma once
#include <cstdint>

struct TextWindowState {
    // The text cursor: the cell of the next glyph, and the column a line break returns to. Other
    // modules may move the cursor by a row or a column; a move to a cell and a new margin go
    // through text_cursor_to, text_margin_at and start_text_at.
    uint16_t text_col = 0, text_row = 0, text_margin = 0;
    // The frame of the window drawn last.
    uint16_t window_left = 0, window_top = 0, window_right = 0, window_bottom = 0;
    // The centre of centred windows. The boot step moves the column to 23 before anything is
    // drawn; 23 is the value in force for the whole game.
    uint16_t window_center_x = 23, window_center_y = 11;
    uint16_t last_char = 0; // the character of the most recently looked-up key press
};
extern TextWindowState text_window;
void text_window_reset();

// The cursor to a cell, the margin kept.
void text_cursor_to(uint16_t col, uint16_t row);
// Lines from the cursor on start at col: the cursor's column and the margin.
void text_margin_at(uint16_t col);
// A block of lines from the cell (col, row): the cursor there and the margin at col.
void start_text_at(uint16_t col, uint16_t row);

void draw_window(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom);
void center_window(uint16_t width, uint16_t height);
void expand_window(uint16_t width, uint16_t height);
void fill_chars(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t glyph);
void print_string(const char* text);
void print_highlighted(const char* text);
void print_at(int highlighted, uint16_t col, uint16_t row, const char* text);
void print_centered(const char* text);
void print_u16(uint16_t value);
void print_u32(uint32_t value);
void print_slowly(const char* text);

enum { BIOS_KEY_WAIT = 0, BIOS_KEY_PEEK = 1 };
// (scan code << 8) | character; a peek with nothing to report returns 0.
uint16_t bios_key(int mode);
uint16_t wait_key_blink();
// Edits one line into buffer (exactly max_len bytes, zero-filled past the text). Returns 1 when
// ended with Enter, 0 with Esc.
int input_line(char* buffer, int max_len);
void clear_keys();
