// The episode's texts and the scrolling text viewer.
#include "game/text_viewer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "game/controls.h"
#include "game/fatal_error.h"
#include "game/text_window.h"
#include "pc/console.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/timing.h"
#include "startup/bytes.h"
#include "startup/host.h"

// Wraps a text into lines and shows them in a framed window that scrolls by line or page.
// load_text_file reads and prepares the bytes; start_viewer wraps them into line_table and paints
// the window through playfield.frame_hook, which passes no arguments, so draw_viewer finds what it
// needs in text_viewer_state. The interactive viewer then moves a first-line index over that
// table. draw_text_lines also takes the table and buffer size from the shared state, so its text
// has to be the one last given to start_viewer.
TextViewerState text_viewer_state;

namespace {

constexpr uint8_t CR = 13;
// In text_window.cpp glyphs 1 to 3 form a window's top edge and 4 its left side. Here 1 to 3 close
// the status strip at the bottom and 4 stands at both its sides.
constexpr uint16_t GLYPH_FRAME_LEFT = 4, GLYPH_BOTTOM_LEFT = 1, GLYPH_BOTTOM = 2, GLYPH_BOTTOM_RIGHT = 3;
constexpr uint16_t GLYPH_BLANK = 32, HIGHLIGHT = 128;
// Text fills columns 5 to 42, which is 38 cells and has to stay equal to WRAP_WIDTH.
constexpr uint16_t VIEWER_LEFT = 4, VIEWER_RIGHT = 43, ROW_END_COLUMN = 42;

// The byte at i, or the end of the text past the buffer.
uint8_t byte_at(const uint8_t* text, size_t size, size_t i) { return i < size ? text[i] : uint8_t(TEXT_END); }

void put_glyph(uint16_t col, uint16_t row, uint16_t glyph) { draw_char(col, uint16_t(row * 8), glyph); }

// The status line under the viewer: printed in the highlighted half, so that the two scroll
// symbols 15 and 19 show as their highlighted glyphs.
const char viewer_status[] = "       ESC to Exit / \x0f \x13 to Read      ";
static_assert(sizeof viewer_status - 1 == WRAP_WIDTH, "the status line fills the viewer's width");

void draw_viewer() {
    TextViewerState& v = text_viewer_state;
    draw_window(VIEWER_LEFT, v.viewer_top, VIEWER_RIGHT, v.viewer_bottom);
    // The status strip lies below the window: with viewer_bottom 20 it uses rows 21 and 22, so two
    // rows under bottom have to be free.
    const uint16_t below = uint16_t(v.viewer_bottom + 1), base = uint16_t(v.viewer_bottom + 2);
    put_glyph(VIEWER_LEFT, below, GLYPH_FRAME_LEFT);
    put_glyph(VIEWER_RIGHT, below, GLYPH_FRAME_LEFT);
    put_glyph(VIEWER_LEFT, base, GLYPH_BOTTOM_LEFT);
    for (uint16_t c = VIEWER_LEFT + 1; c < VIEWER_RIGHT; ++c)
        put_glyph(c, base, GLYPH_BOTTOM);
    put_glyph(VIEWER_RIGHT, base, GLYPH_BOTTOM_RIGHT);
    print_at(1, VIEWER_TEXT_COLUMN, below, viewer_status);
    draw_text_lines(VIEWER_TEXT_COLUMN, uint16_t(v.viewer_top + 1), v.viewer_text, 0, v.viewer_rows);
}

// Keeps the pointer to text, so the buffer has to outlive the viewer. The state is filled before
// the hook is set because draw_viewer reads it.
void start_viewer(const uint8_t* text, size_t size, uint16_t top, uint16_t bottom) {
    TextViewerState& v = text_viewer_state;
    v.viewer_text = text;
    v.viewer_text_size = size;
    v.viewer_top = top;
    v.viewer_bottom = bottom;
    // The frame rows do not count: top 2 and bottom 20 leave 17 rows, 3 to 19. With bottom not
    // above top in number, the unsigned result would wrap.
    v.viewer_rows = uint16_t(bottom - top - 1);
    v.viewer_count = wrap_text(text, size, v.line_table, WRAP_WIDTH, LINE_TABLE_SIZE);
    playfield.frame_hook = draw_viewer;
    refresh_screen();
    refresh_screen();
    // Left in place, the hook would paint the opening page over a scrolled one at a later refresh.
    playfield.frame_hook = nullptr;
}

void redraw_rows(int first) {
    const TextViewerState& v = text_viewer_state;
    draw_text_lines(VIEWER_TEXT_COLUMN, uint16_t(v.viewer_top + 1), v.viewer_text, first, v.viewer_rows);
}

// Holding a page key down moves one page, because the viewer stays here until the key is up.
void wait_released(uint8_t scan) {
    while (input.key_down[scan])
        busy_wait_step();
}

} // namespace

void text_viewer_reset() { text_viewer_state = TextViewerState{}; }

size_t prepare_text(uint8_t* text, size_t size) {
    size_t end = size; // the text's length: bytes before the 26, or the whole buffer
    for (size_t i = 0; i < size; ++i)
        if (text[i] == TEXT_END) {
            end = i;
            break;
        }
    size_t i = 0;
    while (i < end) {
        if (text[i] == TEXT_FORCED_BREAK) {
            // The new CR has no LF of its own, yet wrap_text steps two bytes past a CR. With a
            // single CR LF after the 31 this works out: A, 31, CR, LF, B becomes A, CR, blank, B,
            // and the step skips the blank.
            text[i] = CR;
            ++i;
        } else if (text[i] == CR && i + 2 < end && text[i + 2] == CR) {
            // A paragraph break: this and every directly following CR LF pair stay.
            i += 2;
            // Without this loop the last CR of the run, with text after it, would pass for a soft
            // line end and become a blank.
            while (i < end && text[i] == CR)
                i += 2;
        } else if (text[i] == CR) {
            // Example: "ab", CR, LF, "cd" becomes "ab cd", and the length drops from 6 to 5.
            text[i] = ' ';
            if (i + 1 < end) {
                // Drop the LF: the rest of the text, with its 26 when it has one, moves left.
                // A text without its 26 gains one in the byte this frees.
                std::memmove(text + i + 1, text + i + 2, end - (i + 2));
                --end;
                text[end] = TEXT_END;
            }
            ++i;
        } else {
            ++i;
        }
    }
    return end;
}

// Writes one entry per line and moves pos to the next line's start. table needs max_lines + 1
// entries, since the end mark can follow the last line. A last line cut off by the end of the text
// gets an entry but is not counted.
int wrap_text(const uint8_t* text, size_t size, LineEntry* table, int width, int max_lines) {
    size_t pos = 0;
    int count = 0;
    for (int i = 0;; ++i) {
        const size_t start = pos;
        table[i].start = int16_t(start);
        const uint8_t first = byte_at(text, size, start);
        if (first == TEXT_END) {
            table[i].length = 0;
            table[i + 1] = {-1, -1};
            return count;
        }
        if (first == CR) {
            table[i].length = 1;
            pos += 2;
            ++count;
        } else {
            bool ended = false;
            for (size_t p = start; p < start + size_t(width); ++p) {
                const uint8_t b = byte_at(text, size, p);
                if (b == TEXT_END) {
                    table[i].length = int16_t(p - start);
                    table[i + 1] = {-1, -1};
                    return count;
                }
                if (b == CR) {
                    table[i].length = int16_t(p - start + 1);
                    pos = p + 2;
                    ++count;
                    ended = true;
                    break;
                }
            }
            if (!ended) {
                // The search begins one byte past the width, so a word ending in the last column
                // still fits. From start 0 and width 38, a blank at 38 gives length 38 and the
                // next line at 39; a blank at 30 gives 30 and 31. Without a blank the line is cut
                // at 38 and no byte is skipped.
                size_t blank = start + size_t(width);
                while (blank > start && byte_at(text, size, blank) != ' ')
                    --blank;
                if (blank > start) {
                    table[i].length = int16_t(blank - start);
                    pos = blank + 1;
                } else {
                    table[i].length = int16_t(width);
                    pos = start + size_t(width);
                }
                ++count;
            }
        }
        if (count >= max_lines) {
            // A full table gives its last slot to the end mark: the count returned is 200, but the
            // lines end with entry 198.
            table[max_lines - 1] = {-1, -1};
            return count;
        }
    }
}

void draw_text_lines(uint16_t column, uint16_t row, const uint8_t* text, int first, int count) {
    const TextViewerState& v = text_viewer_state;
    text_cursor_to(column, row);
    for (int k = 0; k < count; ++k) {
        const int e = first + k;
        if (e < 0 || e > LINE_TABLE_SIZE) break;
        const LineEntry& entry = v.line_table[e];
        if (entry.start < 0) break;
        const size_t start = size_t(entry.start);
        int length = entry.length;
        if (length > 0 && byte_at(text, v.viewer_text_size, start + size_t(length) - 1) == CR) --length;
        uint16_t half = 0;
        size_t p = start;
        // A leading ~ is not drawn; it puts the whole row, padding included, in the highlighted
        // half.
        if (length > 0 && byte_at(text, v.viewer_text_size, p) == '~') {
            half = HIGHLIGHT;
            ++p;
            --length;
        }
        for (int n = 0; n < length; ++n, ++p) {
            put_glyph(text_window.text_col, text_window.text_row,
                      uint16_t((half + byte_at(text, v.viewer_text_size, p)) & 0xFF));
            ++text_window.text_col;
        }
        // Padding to the last text column wipes what a longer line left in this row.
        while (text_window.text_col <= ROW_END_COLUMN) {
            put_glyph(text_window.text_col, text_window.text_row, uint16_t(GLYPH_BLANK + half));
            ++text_window.text_col;
        }
        ++text_window.text_row;
        text_window.text_col = column;
    }
}

void draw_text_viewer(const uint8_t* text, size_t size, uint16_t top, uint16_t bottom) {
    start_viewer(text, size, top, bottom);
}

void text_viewer(const uint8_t* text, size_t size, uint16_t top, uint16_t bottom) {
    start_viewer(text, size, top, bottom);
    wait_refresh(8);
    const TextViewerState& v = text_viewer_state;
    const int rows = v.viewer_rows, count = v.viewer_count;
    int first = 0;
    for (;;) {
        ControlState c;
        read_control(c, 1);
        if (input.key_down[SCAN_UP] || c.direction == 0) {
            if (first > 0) {
                --first;
                scroll_window_rows(uint16_t(top + 1), uint16_t(bottom - 1), 1);
                draw_text_lines(VIEWER_TEXT_COLUMN, uint16_t(top + 1), text, first, 1);
                wait_refresh(2);
            } else {
                busy_wait_step();
            }
        } else if ((input.key_down[SCAN_DOWN] || c.direction == 4) && first <= count - rows &&
                   first <= LINE_TABLE_SIZE - rows) {
            // first can reach count - rows + 1: with 30 counted lines and 10 rows it stops at 21,
            // so the bottom row shows entry 30, the uncounted last line. With fewer counted lines
            // than rows, Down does nothing.
            ++first;
            scroll_window_rows(uint16_t(top + 1), uint16_t(bottom - 1), 0);
            draw_text_lines(VIEWER_TEXT_COLUMN, uint16_t(bottom - 1), text, first + rows - 1, 1);
            wait_refresh(2);
        } else {
            busy_wait_step();
        }
        if (input.key_down[SCAN_PGUP]) {
            // A page is rows - 1 lines, so one line stays in view: with 10 rows, first 10 goes to
            // 1.
            first = first < rows ? 0 : first - (rows - 1);
            redraw_rows(first);
            wait_released(SCAN_PGUP);
        }
        if (input.key_down[SCAN_PGDN]) {
            // Near the end the jump lands where Down would stop: with 30 lines and 10 rows, first
            // 10 goes to 21, but first 9 goes to 18.
            if (first + 2 * rows >= count) {
                first = count - rows + 1;
                if (first < 0) first = 0;
            } else {
                first += rows - 1;
            }
            redraw_rows(first);
            wait_released(SCAN_PGDN);
        }
        if (input.key_down[SCAN_ESC] || c.button1 || c.button2) break;
    }
    // Waits for the buttons to come up and then clears the keys, so the press that closed the
    // viewer does not act on the next screen.
    for (;;) {
        ControlState c;
        read_control(c, 1);
        if (!c.button1 && !c.button2) break;
        busy_wait_step();
    }
    clear_keys();
}

namespace {

// The viewer's line table ends after 200 lines of at most 40 bytes each, so no text the game
// shows comes near this; a larger file is damaged (and preparing it would take long).
constexpr size_t max_text_bytes = 65535;

// The text file's bytes in a new buffer (one byte spare), or null with why saying what is wrong ("is
// missing").
uint8_t* read_text(const char* name, size_t& got, std::string& why) {
    FILE* f = open_data_file(name);
    if (!f) {
        why =
            errno == ENOENT ? std::string("is missing") : "cannot be opened (" + file_error_text(errno) + ")";
        return nullptr;
    }
    size_t size = 0;
    // Null at the end means failure. The spare byte in the malloc below also matters for an empty
    // file, as malloc(0) may itself return null.
    uint8_t* buffer = nullptr;
    if (!regular_file_size(f, size)) {
        why = "cannot be read (" + file_error_text(errno) + ")";
    } else if (size > max_text_bytes) {
        why = "is " + std::to_string(size) + " bytes long, more than the " + std::to_string(max_text_bytes) +
              " bytes a text can have";
    } else if (!(buffer = static_cast<uint8_t*>(std::malloc(size + 1)))) {
        why = "does not fit in memory (" + std::to_string(size) + " bytes)";
    } else {
        got = std::fread(buffer, 1, size, f);
        if (std::ferror(f)) {
            why = "cannot be read (" + file_error_text(errno ? errno : EIO) + ")";
            std::free(buffer);
            buffer = nullptr;
        }
    }
    std::fclose(f);
    return buffer;
}

} // namespace

void load_text_file(const char* name, uint8_t** out, size_t* out_size) {
    size_t got = 0;
    std::string why;
    uint8_t* buffer = read_text(name, got, why);
    if (!buffer) {
        host_log(LOG_ERROR, "Text file %s %s.\n", data_file_path(name), why.c_str());
        fatal_error("Missing a text file!");
    }
    // The returned length is not used: out_size stays the number of bytes read. If the text got
    // shorter, a 26 inside the buffer marks its end.
    prepare_text(buffer, got);
    *out = buffer;
    *out_size = got;
}

// Cycles glyphs 9 to 13 at the text cursor, six refreshes each, polling at each refresh. The peek
// leaves the key pending, so clear_keys has to remove it at the end.
void wait_key_or_button() {
    uint16_t frame = 0;
    for (;;) {
        put_glyph(text_window.text_col, text_window.text_row, uint16_t(9 + frame));
        bool pressed = false;
        for (int k = 0; k < 6 && !pressed; ++k) {
            wait_refresh(1);
            ControlState c;
            read_control(c, 1);
            pressed = c.button1 || c.button2 || bios_key(BIOS_KEY_PEEK);
        }
        frame = uint16_t((frame + 1) % 5);
        if (pressed) break;
    }
    for (;;) {
        ControlState c;
        read_control(c, 1);
        if (!c.button1 && !c.button2) break;
        busy_wait_step();
    }
    clear_keys();
}
