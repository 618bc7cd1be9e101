// Draws the launcher's texts glyph by glyph with the output's one-colour bitmap primitive.
#include "cquarrions_gui/launcher_text.h"

#include <cstddef>

#include "cquarrions_gfx/output.h"
#include "startup/settings.h"

// Draws strings by moving a pen position and passing one pre-expanded font cell per character to
// draw_mono_bitmap. A cell takes one byte per pixel, so EGA glyph 2 starts at 2 * 14 * 8 = 224.
// The measuring functions break lines at the same newline as draw_menu_text, so sizes taken from
// them match the drawn text.
void draw_menu_glyph(int x, int y, uint8_t glyph, int colour) {
    const uint8_t* bits = font_ega_expanded() + size_t(glyph) * MENU_LINE_HEIGHT * 8;
    draw_mono_bitmap(x, y, 8, MENU_LINE_HEIGHT, bits, colour, 1);
}

void draw_menu_text(int x, int y, const char* text, int colour) {
    if (!text) return;
    int cx = x;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            cx = x;
            y += MENU_LINE_HEIGHT;
            continue;
        }
        draw_menu_glyph(cx, y, static_cast<uint8_t>(*p), colour);
        cx += GLYPH_ADVANCE;
    }
}

void draw_grid_text(int x, int y, const char* text) {
    if (!text) return;
    for (const char* p = text; *p; ++p, x += GLYPH_ADVANCE) {
        // Without the uint8_t cast, codes above 127 would turn negative where char is signed.
        const uint8_t* bits = font_cga_expanded() + size_t(static_cast<uint8_t>(*p)) * GRID_GLYPH_HEIGHT * 8;
        draw_mono_bitmap(x, y, 8, GRID_GLYPH_HEIGHT, bits, 0, 1);
    }
}

// Null counts as one line.
int text_line_count(const char* text) {
    int lines = 1;
    for (const char* p = text; p && *p; ++p)
        lines += (*p == '\n');
    return lines;
}

int text_longest_line(const char* text) {
    int longest = 0, length = 0;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '\n') {
            length = 0;
            continue;
        }
        if (++length > longest) longest = length;
    }
    return longest;
}
