// Text windows and fonts, drawn with the episode's 8x8 font into the current drawing page.
#include "game/text_window.h"

#include <cstdio>
#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "episode_data/binding.h"
#include "pc/input.h"
#include "pc/timing.h"

// Draws framed windows and text cell by cell and reads keys, with text_window holding the shared
// cursor. Output ends in put_glyph, and draw_window leaves cursor and margin at the first inner
// cell, so printing can follow at once. Key input rests on input.last_key, whose bit 7 marks a
// press not yet taken: a peek leaves it set, a wait clears it. input_line gets its keys from
// wait_key_blink, which peeks while the cursor blinks and then takes the key.
TextWindowState text_window;

void text_window_reset() { text_window = TextWindowState{}; }

namespace {

enum : uint16_t {
    GLYPH_TOP_LEFT = 1,
    GLYPH_TOP = 2,
    GLYPH_TOP_RIGHT = 3,
    GLYPH_LEFT = 4,
    GLYPH_RIGHT = 5,
    GLYPH_BOTTOM_LEFT = 6,
    GLYPH_BOTTOM = 7,
    GLYPH_BOTTOM_RIGHT = 8,
    GLYPH_CURSOR_FIRST = 9,
    GLYPH_CURSOR_LAST = 12,
    GLYPH_BLANK = 32,
};

void put_glyph(uint16_t col, uint16_t row, uint16_t glyph) {
    draw_char(col, static_cast<uint16_t>(row * 8), glyph);
}

void print_with(const char* text, uint8_t add) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p == '\n') {
            text_window.text_row++;
            text_window.text_col = text_window.text_margin;
        } else if (*p == '\r') {
            text_window.text_col = text_window.text_margin;
        } else {
            // The sum is cut to 8 bits: 'A' is glyph 65, or 193 with 128 added. Nothing wraps at a
            // window's right edge; the text needs its own line breaks.
            put_glyph(text_window.text_col, text_window.text_row, static_cast<uint8_t>(*p + add));
            text_window.text_col++;
        }
    }
}

// Recurses before drawing, so the smallest window appears first: w 6 draws widths 2, 4 and 6, one
// refresh apart.
void grow_width(uint16_t w, uint16_t h) {
    if (w > 2) grow_width(static_cast<uint16_t>(w - 2), h);
    wait_refresh(1);
    center_window(w, h);
}

void grow_height(uint16_t w, uint16_t h) {
    if (h > 2) grow_height(w, static_cast<uint16_t>(h - 2));
    wait_refresh(1);
    center_window(w, h);
}

uint8_t char_of_scan(uint16_t scan) {
    // The table needs 128 entries. Without one, keys have no character, so a peek reports nothing
    // and a waiting bios_key does not return.
    return episode_binding.scan_to_ascii ? episode_binding.scan_to_ascii[scan & 0x7F] : 0;
}

} // namespace

void text_cursor_to(uint16_t col, uint16_t row) {
    text_window.text_col = col;
    text_window.text_row = row;
}

void text_margin_at(uint16_t col) { text_window.text_col = text_window.text_margin = col; }

void start_text_at(uint16_t col, uint16_t row) {
    text_margin_at(col);
    text_window.text_row = row;
}

void draw_window(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
    text_window.window_bottom = bottom;
    text_window.window_top = top;
    text_window.window_left = left;
    text_window.window_right = right;
    put_glyph(left, top, GLYPH_TOP_LEFT);
    for (uint16_t c = static_cast<uint16_t>(left + 1); c < right; c++)
        put_glyph(c, top, GLYPH_TOP);
    put_glyph(right, top, GLYPH_TOP_RIGHT);
    for (uint16_t r = static_cast<uint16_t>(top + 1); r < bottom; r++) {
        put_glyph(left, r, GLYPH_LEFT);
        for (uint16_t c = static_cast<uint16_t>(left + 1); c < right; c++)
            put_glyph(c, r, GLYPH_BLANK);
        put_glyph(right, r, GLYPH_RIGHT);
    }
    put_glyph(left, bottom, GLYPH_BOTTOM_LEFT);
    for (uint16_t c = static_cast<uint16_t>(left + 1); c < right; c++)
        put_glyph(c, bottom, GLYPH_BOTTOM);
    put_glyph(right, bottom, GLYPH_BOTTOM_RIGHT);
    text_window.text_margin = text_window.text_col = static_cast<uint16_t>(left + 1);
    text_window.text_row = static_cast<uint16_t>(top + 1);
}

void center_window(uint16_t width, uint16_t height) {
    // width and height are the inside without the frame: around column 23, width 10 gives left 18
    // and right 29, with 19 to 28 free for text. Half the size must not exceed the centre, or the
    // unsigned edge wraps.
    const uint16_t left = static_cast<uint16_t>(text_window.window_center_x - width / 2);
    const uint16_t top = static_cast<uint16_t>(text_window.window_center_y - height / 2);
    draw_window(left, top, static_cast<uint16_t>(left + width + 1), static_cast<uint16_t>(top + height + 1));
}

// Both sides shrink by 2 until one is 2 or less, then the other shrinks alone; drawing happens on
// the way back. 10 by 4 appears as 2x2, 4x2, 6x2, 8x2 and 10x4.
void expand_window(uint16_t width, uint16_t height) {
    if (width > 2 && height > 2)
        expand_window(static_cast<uint16_t>(width - 2), static_cast<uint16_t>(height - 2));
    else if (width > 2)
        grow_width(static_cast<uint16_t>(width - 2), height);
    else if (height > 2)
        grow_height(width, static_cast<uint16_t>(height - 2));
    wait_refresh(1);
    center_window(width, height);
}

// The right and bottom cells are included. The 32-bit counters let the loops end even when an edge
// is 65535.
void fill_chars(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t glyph) {
    for (uint32_t r = top; r <= bottom; r++)
        for (uint32_t c = left; c <= right; c++)
            put_glyph(static_cast<uint16_t>(c), static_cast<uint16_t>(r), glyph);
}

void print_string(const char* text) { print_with(text, 0); }

void print_highlighted(const char* text) { print_with(text, 128); }

void print_at(int highlighted, uint16_t col, uint16_t row, const char* text) {
    // The margin is not changed, so a line break in text returns to the surrounding text's margin,
    // not to col.
    const uint16_t saved_col = text_window.text_col, saved_row = text_window.text_row;
    text_window.text_col = col;
    text_window.text_row = row;
    if (highlighted)
        print_highlighted(text);
    else
        print_string(text);
    text_window.text_col = saved_col;
    text_window.text_row = saved_row;
}

void print_centered(const char* text) {
    // The 1 matches center_window's inside: around 23, four letters take columns 22 to 25, the
    // middle of 19 to 28. The row stays as it is.
    text_window.text_col = static_cast<uint16_t>(text_window.window_center_x + 1 - std::strlen(text) / 2);
    print_string(text);
}

void print_u16(uint16_t value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(value));
    print_string(buffer);
}

void print_u32(uint32_t value) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%lu", static_cast<unsigned long>(value));
    print_string(buffer);
}

void print_slowly(const char* text) {
    for (const char* p = text; *p; p++) {
        const char one[2] = {*p, 0};
        print_string(one);
        wait_refresh(6);
    }
}

uint16_t bios_key(int mode) {
    if (mode == BIOS_KEY_PEEK) {
        if (!(input.last_key & 0x80)) return 0;
        const uint16_t scan = input.last_key & 0x7F;
        text_window.last_char = char_of_scan(scan);
        return text_window.last_char ? static_cast<uint16_t>((scan << 8) | text_window.last_char) : 0;
    }
    for (;;) {
        if (input.last_key & 0x80) {
            // Clearing bit 7 before the lookup also discards a key without a character; otherwise
            // the loop would meet the same press again.
            input.last_key &= 0x7F; // consumed; the scan code stays
            const uint8_t ch = char_of_scan(input.last_key);
            if (ch) {
                text_window.last_char = ch;
                return static_cast<uint16_t>((input.last_key << 8) | ch);
            }
        }
        busy_wait_step();
    }
}

uint16_t wait_key_blink() {
    uint16_t frame = GLYPH_CURSOR_FIRST;
    for (;;) {
        if (bios_key(BIOS_KEY_PEEK)) break;
        if (frame <= GLYPH_CURSOR_LAST) {
            put_glyph(text_window.text_col, text_window.text_row, frame);
            frame++;
            wait_refresh(5);
        } else {
            frame = GLYPH_CURSOR_FIRST;
        }
    }
    put_glyph(text_window.text_col, text_window.text_row, GLYPH_BLANK);
    // The peek above left the key pending, so this returns at once with it.
    return bios_key(BIOS_KEY_WAIT);
}

// Letters are stored in upper case. A full line has no terminating zero, so callers have to go by
// max_len. Esc returns 0 but leaves the typed text in buffer.
int input_line(char* buffer, int max_len) {
    int count = 0;
    int ch;
    do {
        ch = to_upper(wait_key_blink() & 0xFF);
        if ((ch == 8 || ch == 127) && count > 0) {
            put_glyph(text_window.text_col, text_window.text_row, GLYPH_BLANK);
            // The removed character is still on the screen; the next blinking cursor is drawn over
            // it.
            text_window.text_col--;
            count--;
        } else if (ch >= 32 && ch <= 122 && count < max_len) {
            buffer[count] = static_cast<char>(ch);
            put_glyph(text_window.text_col, text_window.text_row, static_cast<uint16_t>(ch));
            text_window.text_col++;
            count++;
        }
    } while (ch != 13 && ch != 27);
    for (int i = count; i < max_len; i++)
        buffer[i] = 0;
    return ch == 13 ? 1 : 0;
}

void clear_keys() {
    input.last_key = 0;
    text_window.last_char = 0;
    // Keys still held down now read as released too.
    std::memset(input.key_down, 0, sizeof input.key_down);
}
