// The emulated EGA screen: one byte per pixel, the palette registers, the border, and the
// primitives that draw the decoded graphics into it.
#include "cquarrions_gfx/ega.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"

EgaState ega_screen;

void ega_reset() {
    // Built anew in place: assigning EgaState{} would first make a 384 KiB temporary.
    static_assert(std::is_trivially_destructible_v<EgaState>);
    new (&ega_screen) EgaState{};
}

uint8_t ega_colour_number(uint8_t value) { return (value & 7) | ((value & 0x10) ? 8 : 0); }

int rows_inside_ega(uint64_t p, int width, int height) {
    if (width <= 0 || height <= 0 || p + static_cast<uint64_t>(width) > EGA_SIZE) return 0;
    uint64_t fit = (EGA_SIZE - static_cast<uint64_t>(width) - p) / EGA_WIDTH + 1;
    return static_cast<int>(std::min<uint64_t>(fit, static_cast<uint64_t>(height)));
}

namespace {

// Destination of the draw primitives: the 8-pixel column is taken modulo 65536 as on the
// 16-bit original; the sum is kept wide so that a large draw_offset cannot wrap around.
uint64_t destination(uint16_t col, uint16_t y, unsigned extra_pixels = 0) {
    uint16_t x = static_cast<uint16_t>(col * 8 + extra_pixels);
    return static_cast<uint64_t>(ega_screen.draw_offset) + static_cast<uint64_t>(y) * EGA_WIDTH + x;
}

void finish(uint64_t p, int width, int rows) {
    if (rows > 0) update_region(static_cast<uint32_t>(p), width, rows);
    ega_screen.screen_dirty = 1;
}

// Opaque copy of a picture of width x height bytes whose rows follow each other.
void copy_opaque(uint64_t p, const uint8_t* src, int width, int height) {
    int rows = rows_inside_ega(p, width, height);
    for (int r = 0; r < rows; ++r)
        std::memcpy(ega_screen.ega_pixels + p + static_cast<uint64_t>(r) * EGA_WIDTH,
                    src + static_cast<size_t>(r) * width, width);
    finish(p, width, rows);
}

} // namespace

void draw_char(uint16_t col, uint16_t y, uint16_t glyph) {
    // The game's font has all 256 glyphs and the game never range-tests glyph numbers; a
    // shorter font (a damaged file) simply has nothing to draw for the missing ones.
    size_t at = static_cast<size_t>(glyph) * 64;
    if (at + 64 > gfx.font.size()) return;
    copy_opaque(destination(col, y), gfx.font.data() + at, 8, 8);
}

void draw_sprite(uint16_t col, uint16_t y, uint16_t sprite_shift) {
    unsigned sprite = 0, shift = 0;
    if (sprite_shift < 4u * static_cast<unsigned>(std::max(gfx.sprite_count, 0))) {
        sprite = sprite_shift / 4;
        shift = sprite_shift % 4;
    }
    if (sprite * 4 >= gfx.sprite_table.size() || sprite >= gfx.sprite_start.size()) return;
    const SpriteEntry& e = gfx.sprite_table[sprite * 4];
    int width = e.width * 8, height = e.height;
    size_t start = gfx.sprite_start[sprite];
    if (start > gfx.sprites.size() || static_cast<size_t>(width) * height > gfx.sprites.size() - start)
        return;
    // One unshifted picture serves all four shifts: only the destination moves.
    uint64_t p = destination(col, y, 2 * shift);
    int rows = rows_inside_ega(p, width, height);
    const uint8_t* src = gfx.sprites.data() + start;
    for (int r = 0; r < rows; ++r) {
        uint8_t* d = ega_screen.ega_pixels + p + static_cast<uint64_t>(r) * EGA_WIDTH;
        const uint8_t* s = src + static_cast<size_t>(r) * width;
        for (int i = 0; i < width; ++i)
            d[i] = (s[i] & 0x10) ? (d[i] | (s[i] & 0x0F)) : (s[i] & 0x0F);
    }
    finish(p, width, rows);
}

void draw_tile(uint16_t col, uint16_t y, uint16_t tile) {
    int count = gfx.tile_count;
    if (count <= 0 || gfx.tiles.size() < static_cast<size_t>(count + 1) * 256) return;
    unsigned t = tile & 0x7FFF;
    if (t >= static_cast<unsigned>(count)) t = 0;
    uint64_t p = destination(col, y);
    int rows = rows_inside_ega(p, 16, 16);
    if (tile & 0x8000) {
        // Masked (foreground) tile: the next tile's image is the mask; the spare zero tile
        // after the last one keeps that read inside the block.
        const uint8_t* c = gfx.tiles.data() + static_cast<size_t>(t) * 256;
        const uint8_t* m = c + 256;
        for (int r = 0; r < rows; ++r) {
            uint8_t* d = ega_screen.ega_pixels + p + static_cast<uint64_t>(r) * EGA_WIDTH;
            for (int i = 0; i < 16; ++i, ++c, ++m)
                d[i] = static_cast<uint8_t>((*m & d[i]) | (~*m & *c));
        }
        finish(p, 16, rows);
        return;
    }
    unsigned a = t;
    const uint16_t* map = episode_binding.tile_anim_map[playfield.anim_phase & 3];
    if (map && t < static_cast<unsigned>(std::max(episode_binding.episode_tile_count, 0))) a = map[t];
    if (a >= static_cast<unsigned>(count)) a = 0;
    copy_opaque(p, gfx.tiles.data() + static_cast<size_t>(a) * 256, 16, 16);
}

void draw_bitmap(uint16_t col, uint16_t y, uint16_t bitmap) {
    if (gfx.bitmap_count <= 0) return;
    unsigned b = bitmap < static_cast<unsigned>(gfx.bitmap_count) ? bitmap : 0;
    if (b >= gfx.bitmap_table.size() || b >= gfx.bitmap_start.size()) return;
    const BitmapEntry& e = gfx.bitmap_table[b];
    int width = e.width * 8, height = e.height;
    size_t start = gfx.bitmap_start[b];
    if (start > gfx.bitmaps.size() || static_cast<size_t>(width) * height > gfx.bitmaps.size() - start)
        return;
    copy_opaque(destination(col, y), gfx.bitmaps.data() + start, width, height);
}

void scroll_window_rows(uint16_t top, uint16_t bottom, int direction) {
    ega_screen.screen_dirty = 1;
    if ((direction != 0 && direction != 1) || bottom <= top) return;
    const uint64_t text_row = 8 * EGA_WIDTH;
    uint64_t n = static_cast<uint64_t>(bottom - top) * text_row;
    uint64_t upper = static_cast<uint64_t>(ega_screen.draw_offset) + top * text_row;
    uint64_t lower = upper + text_row;
    uint64_t from = direction == 0 ? lower : upper;
    uint64_t to = direction == 0 ? upper : lower;
    // Keep both ends of the move inside ega_pixels.
    uint64_t end = std::max(from, to);
    if (end >= EGA_SIZE) return;
    n = std::min<uint64_t>(n, EGA_SIZE - end);
    std::memmove(ega_screen.ega_pixels + to, ega_screen.ega_pixels + from, n);
    // The converted copy moves the same way, so nothing needs converting again.
    EngineScreen& s = engine_screen;
    if (!s.indexedOutput && s.output_pixels && s.bytesPerPixel > 0) {
        size_t bpp = static_cast<size_t>(s.bytesPerPixel);
        std::memmove(s.output_pixels + to * bpp, s.output_pixels + from * bpp, n * bpp);
    }
}

void set_palette(const uint8_t values[17]) {
    ega_screen.border_colour = ega_colour_number(values[16]);
    fill_border();
    for (int i = 0; i < 16; ++i)
        ega_screen.palette_regs[i] = ega_colour_number(values[i]);
    apply_palette();
    ega_screen.screen_dirty = 1;
}

void set_border_colour(uint8_t value) {
    ega_screen.border_colour = ega_colour_number(value);
    fill_border();
    ega_screen.screen_dirty = 1;
}
