// Placeholder until the console module is written.
#include "pc/console.h"
uint8_t text_cells[TEXT_ROWS * TEXT_COLS * 2];
uint8_t cursor_col, cursor_row;
const char* const program_banner = "Brambleby Lumo";
void console_print(const char*) {}
bool console_reset() { return false; }
void console_clear() {}
