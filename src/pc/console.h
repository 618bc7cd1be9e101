// The emulated 80x25 text-mode screen and its teletype print routine.
#pragma once
#include <cstdint>

enum { TEXT_COLS = 80, TEXT_ROWS = 25 };

extern uint8_t text_cells[TEXT_ROWS * TEXT_COLS * 2]; // character, attribute pairs
extern uint8_t cursor_col;
extern uint8_t cursor_row;

void console_print(const char* text);
// Forces a known-good display configuration, enters mode 3 and prints the banner.
bool console_reset();
// Blank cells of attribute 7 and the cursor at 0,0 (done on every entry into mode 3).
void console_clear();

extern const char* const program_banner;

// Presents the screen until a key, a mouse button or a joystick button is pressed; returns at
// once when the program was asked to quit.
void console_wait_key();
// The text-mode failure screen: mode 3, the lines, the text cursor at (cursor_column,
// cursor_row) when cursor_row > 0, a key, then the orderly end with status 0 (status 1 when
// no display can be opened).
[[noreturn]] void console_failure_screen(const char* const* lines, int count, int cursor_column = 0,
                                         int cursor_row = 0);
