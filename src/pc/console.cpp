// The emulated 80x25 text screen and its teletype print routine, as the DOS game's BIOS
// printing left it: characters take the attribute already in their cell, a line feed keeps
// the column, and a tab blanks seven cells in memory order whatever row they are on.
#include "pc/console.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/video.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "startup/host.h"
#include "startup/settings.h"
#include <SDL.h>
#include <cstring>

ConsoleState text_console;
const char* const program_banner = "Brambleby Lumo " LUMO_VERSION; // the version set in project()

namespace {

constexpr int cell_count = TEXT_ROWS * TEXT_COLS;
constexpr uint8_t blank = 0x20;

int cursor_cell() { return text_console.cursor_row * TEXT_COLS + text_console.cursor_col; }

void scroll_if_needed() {
    if (text_console.cursor_row < TEXT_ROWS) return;
    uint8_t attribute = text_console.text_cells[cell_count * 2 - 1]; // of the bottom-right cell
    std::memmove(text_console.text_cells, text_console.text_cells + TEXT_COLS * 2,
                 (TEXT_ROWS - 1) * TEXT_COLS * 2);
    uint8_t* bottom = text_console.text_cells + (TEXT_ROWS - 1) * TEXT_COLS * 2;
    for (int c = 0; c < TEXT_COLS; ++c) {
        bottom[c * 2] = blank;
        bottom[c * 2 + 1] = attribute;
    }
    text_console.cursor_row = TEXT_ROWS - 1;
}

void wrap_column() {
    if (text_console.cursor_col >= TEXT_COLS) {
        text_console.cursor_row += 1;
        text_console.cursor_col %= TEXT_COLS;
    }
}

void put_byte(uint8_t c) {
    switch (c) {
    case 0:
        text_console.cursor_row += 1;
        text_console.cursor_col = 0;
        break;
    case 13:
        text_console.cursor_col = 0;
        break;
    case 10:
        text_console.cursor_row += 1;
        break;
    case 9:
        for (int cell = cursor_cell(), i = 0; i < 7 && cell + i < cell_count; ++i)
            text_console.text_cells[(cell + i) * 2] = blank;
        text_console.cursor_col += 7;
        wrap_column();
        break;
    default:
        text_console.text_cells[cursor_cell() * 2] = c;
        text_console.cursor_col += 1;
        wrap_column();
        break;
    }
    scroll_if_needed();
}

} // namespace

void console_print(const char* text) {
    for (const char* p = text;; ++p) {
        put_byte(uint8_t(*p));
        if (*p == 0) break;
    }
    update_text_cells(0, 0, TEXT_COLS, TEXT_ROWS);
}

void text_console_reset() { text_console = ConsoleState{}; }

void console_clear() {
    for (int i = 0; i < cell_count; ++i) {
        text_console.text_cells[i * 2] = blank;
        text_console.text_cells[i * 2 + 1] = 7; // light grey on black
    }
    text_console.cursor_col = 0;
    text_console.cursor_row = 0;
}

bool console_reset() {
    // A display configuration that works everywhere; never saved, as every caller ends the
    // process without writing the settings file.
    settings.fullscreen = false;
    settings.scalefactor = 1;
    use_software_output(settings.output);
    settings.scaletype = SCALE_BOXED;
    settings.forcecutfullscreen = false;
    set_emulatedgfx(EMULATEDGFX_VGA);
    if (!set_video_mode(3)) {
        host_close_sdl();
        return false;
    }
    console_print(program_banner);
    return true;
}

void console_wait_key() {
    if (quit_requested()) return;
    while (!input_pressed()) {
        present_frame();
        host_delay(1);
    }
}

void console_failure_screen(const char* const* lines, int count, int at_column, int at_row) {
    if (!set_video_mode(3)) host_quit(1, false); // no display: SDL is already shut down
    for (int i = 0; i < count; ++i)
        console_print(lines[i]);
    if (at_row > 0) set_text_cursor(at_column, at_row);
    console_wait_key();
    host_quit(0, true);
}
