// The emulated 80x25 text-mode screen and its teletype print routine.
#pragma once
#include <cstdint>

enum { TEXT_COLS = 80, TEXT_ROWS = 25 };

// The 80x25 text screen, as at program start.
struct ConsoleState {
    uint8_t text_cells[TEXT_ROWS * TEXT_COLS * 2] = {}; // character, attribute pairs
    uint8_t cursor_col = 0;
    uint8_t cursor_row = 0;
};
extern ConsoleState text_console;

// Puts the text screen back as at program start (all cells 0, the cursor at 0,0); console_clear
// is what entering mode 3 does instead.
void text_console_reset();

void console_print(const char* text);
// Forces a known-good display configuration, enters mode 3 and prints the banner.
bool console_reset();
// Blank cells of attribute 7 and the cursor at 0,0 (done on every entry into mode 3).
void console_clear();

extern const char* const program_banner;

// Presents the screen until a key, a mouse button or a joystick button is pressed; returns at
// once when the program was asked to quit.
void console_wait_key();
// The text-mode failure screen: mode 3, the lines, the text cursor at (at_column, at_row)
// (1-based) when at_row > 0, a key, then the orderly end with status 0 (status 1 when
// no display can be opened).
[[noreturn]] void console_failure_screen(const char* const* lines, int count, int at_column = 0,
                                         int at_row = 0);
