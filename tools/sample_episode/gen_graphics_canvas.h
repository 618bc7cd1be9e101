// A small paint box for the sample art: a picture of colour numbers with bounds-checked shapes,
// text in the IBM 8x8 font and tiny 3x5 digits.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern const uint8_t font_cga_8x8[2048];

namespace sample_art_draw {

// EGA colour numbers used by the art.
enum Colour : uint8_t {
    BLACK = 0,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    GREY,
    DARK_GREY,
    LIGHT_BLUE,
    LIGHT_GREEN,
    LIGHT_CYAN,
    LIGHT_RED,
    PINK,
    YELLOW,
    WHITE
};

class Canvas {
public:
    Canvas(int w, int h, uint8_t fill = 0) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}
    int width() const { return w_; }
    int height() const { return h_; }
    const std::vector<uint8_t>& pixels() const { return px_; }
    std::vector<uint8_t>& pixels() { return px_; }

    void put(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
    }
    uint8_t get(int x, int y) const {
        return (x >= 0 && y >= 0 && x < w_ && y < h_) ? px_[static_cast<size_t>(y) * w_ + x] : 0;
    }
    void rect(int x, int y, int w, int h, uint8_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                put(i, j, c);
    }
    void frame(int x, int y, int w, int h, uint8_t c) {
        rect(x, y, w, 1, c);
        rect(x, y + h - 1, w, 1, c);
        rect(x, y, 1, h, c);
        rect(x + w - 1, y, 1, h, c);
    }
    void line(int x0, int y0, int x1, int y1, uint8_t c) {
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            put(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // Filled ellipse centred at (cx, cy) with radii rx, ry (in half pixels for even sizes).
    void disc(int cx, int cy, int rx, int ry, uint8_t c) {
        for (int y = -ry; y <= ry; ++y)
            for (int x = -rx; x <= rx; ++x)
                if (x * x * ry * ry + y * y * rx * rx <= rx * rx * ry * ry) put(cx + x, cy + y, c);
    }
    void triangle_up(int x, int y, int w, int h, uint8_t c) {
        for (int j = 0; j < h; ++j) {
            int half = (w * (j + 1)) / (2 * h);
            rect(x + w / 2 - half, y + j, 2 * half + (w & 1), 1, c);
        }
    }
    // One glyph of the 8x8 font: set pixels in ink, others left alone.
    void glyph(int x, int y, uint8_t ch, uint8_t ink, int scale = 1) {
        for (int r = 0; r < 8; ++r) {
            uint8_t bits = font_cga_8x8[ch * 8 + r];
            for (int c = 0; c < 8; ++c)
                if (bits & (0x80 >> c)) rect(x + c * scale, y + r * scale, scale, scale, ink);
        }
    }
    void text(int x, int y, const std::string& s, uint8_t ink, int scale = 1) {
        for (size_t i = 0; i < s.size(); ++i)
            glyph(x + static_cast<int>(i) * 8 * scale, y, static_cast<uint8_t>(s[i]), ink, scale);
    }
    void text_centred(int y, const std::string& s, uint8_t ink, int scale = 1) {
        text((w_ - static_cast<int>(s.size()) * 8 * scale) / 2, y, s, ink, scale);
    }
    // Decimal number in 3x5 digits with one pixel between them.
    void tiny_number(int x, int y, unsigned n, uint8_t c) {
        static const uint16_t digits[10] = {0x7B6F, 0x2C97, 0x73E7, 0x72CF, 0x5BC9,
                                            0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
        std::string s = std::to_string(n);
        for (size_t i = 0; i < s.size(); ++i) {
            uint16_t d = digits[s[i] - '0'];
            for (int r = 0; r < 5; ++r)
                for (int k = 0; k < 3; ++k)
                    if (d & (1 << (14 - r * 3 - k))) put(x + static_cast<int>(i) * 4 + k, y + r, c);
        }
    }
    static int tiny_width(unsigned n) { return static_cast<int>(std::to_string(n).size()) * 4 - 1; }
    // Copies other at (x, y), skipping pixels equal to transparent (or none when it is above 255).
    void paste(const Canvas& other, int x, int y, int transparent = 256) {
        for (int j = 0; j < other.h_; ++j)
            for (int i = 0; i < other.w_; ++i) {
                uint8_t c = other.get(i, j);
                if (c != transparent) put(x + i, y + j, c);
            }
    }
    Canvas mirrored() const {
        Canvas m(w_, h_);
        for (int j = 0; j < h_; ++j)
            for (int i = 0; i < w_; ++i)
                m.put(w_ - 1 - i, j, get(i, j));
        return m;
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

// A small deterministic hash for varying the art by tile or sprite number.
inline uint32_t mix(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    v ^= v >> 16;
    return v;
}

} // namespace sample_art_draw

// Pieces of the sample art, one module each.
std::vector<uint8_t> sample_font_art();
std::vector<uint8_t> sample_tile_art(int episode, bool labels);
