// Keeps output_pixels, the emulated picture already in the output's pixel format, current as
// the game draws, and renders the 80x25 text screen and the launcher's primitives into it.
// Each operation is a template over the stored pixel type, so the 16- and 32-bit versions store
// whole values; 1- and 3-byte surfaces get byte-wise copies of the same picture.
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/scale_nearest.h"
#include "cquarrions_gfx/video.h"
#include "cquarrions_gfx/video_backend.h"
#include "pc/console.h"
#include "startup/host.h"
#include "startup/settings.h"
#include <SDL.h>
#include <cstdlib>
#include <cstring>

// Drawing code changes the EGA memory or the text cells first, and the matching pixels of
// output_pixels are then refreshed through the function table engine_screen.ops.
// prepare_output_pixels picks that table from bytesPerPixel and indexedOutput, so both fields and
// the backend must be set before it runs; until then the public wrappers find empty entries and do
// nothing. A picture pixel has the same index as its byte in ega_pixels, so one offset serves both
// buffers. Colours pass through two tables: base_colours holds the 16 standard colours as output
// pixels, and palette_colours holds the same values reordered by the palette registers. Graphics
// use the second table, while text and launcher drawing use the first.
const Rgb standard_colours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

namespace {

constexpr int64_t launcher_pitch = 320;  // rows of the launcher picture
// Counted in pixels, not bytes: with 4-byte pixels the two tables take 128 bytes in front of the
// picture.
constexpr int colour_table_entries = 32; // base_colours then palette_colours

// Three bytes with no padding and an alignment of 1, so pointer steps over P move exactly 3 bytes,
// as 24-bit surfaces need.
struct Pixel24 {
    uint8_t b[3];
};

// Stays null for indexed output and for an unsupported pixel size; apply_palette tests it before
// converting.
void (*convert_all_pixels)() = nullptr;

template <typename P> P* out_pixels() { return reinterpret_cast<P*>(engine_screen.output_pixels); }

// The mask keeps the index inside the 16 entries, so 17 reads entry 1. The table is plain bytes,
// hence the memcpy instead of a typed read.
template <typename P> P colour_of(const uint8_t* table, int i) {
    P v;
    std::memcpy(&v, table + size_t(i & 15) * sizeof(P), sizeof(P));
    return v;
}

template <typename P> P base_colour(int i) { return colour_of<P>(engine_screen.base_colours, i); }

// The result is indexed by the colour number stored in EGA memory; the palette registers are
// already worked in by fill_palette_colours.
template <typename P> void load_palette(P pal[16]) {
    for (int i = 0; i < 16; ++i)
        pal[i] = colour_of<P>(engine_screen.palette_colours, i);
}

// ---- Graphics conversion

template <typename P> void update_region_px(uint32_t offset, int width, int height) {
    // A negative width would become a huge unsigned count in the cast below.
    if (width <= 0 || height <= 0) return;
    P pal[16];
    load_palette(pal);
    P* out = out_pixels<P>();
    const uint64_t pitch = uint32_t(engine_screen.dims.pitch);
    for (int r = 0; r < height; ++r) {
        uint64_t start = offset + uint64_t(r) * pitch;
        // Later rows start further on still, so nothing after this one can fit.
        if (start >= EGA_SIZE) break;
        // The last row is cut at the end of EGA memory: a start of 393206 with width 16 converts
        // only 10 pixels.
        uint64_t n = uint64_t(width) < EGA_SIZE - start ? uint64_t(width) : EGA_SIZE - start;
        const uint8_t* src = ega_screen.ega_pixels + start;
        P* dst = out + start;
        for (uint64_t i = 0; i < n; ++i)
            dst[i] = pal[src[i] & 15];
    }
}

void update_region_none(uint32_t, int, int) {} // output_pixels is ega_pixels itself

// Converts all of EGA memory, hidden pages included, because display_start may later show any part
// of it.
template <typename P> void convert_all_px() {
    P pal[16];
    load_palette(pal);
    P* out = out_pixels<P>();
    for (uint32_t p = 0; p < EGA_SIZE; ++p)
        out[p] = pal[ega_screen.ega_pixels[p] & 15];
}

// ---- Text mode

struct TextGeometry {
    // The stride is in pixels and comes from the visible width, not from dims.pitch.
    int cell_w, cell_h, stride;
    const uint8_t* font;
    bool vga;
};

// The cell geometry of the emulated adapter, or false when the text picture would not fit
// the output buffer from origin (nothing is drawn then).
bool text_geometry(TextGeometry& g, uint64_t origin) {
    g.cell_w = display.cell_width;
    g.cell_h = display.cell_height;
    g.font = display.font;
    g.vga = display.vga;
    g.stride = engine_screen.dims.clientRect.w;
    // draw_cell writes eight columns without testing, and the cursor starts three rows above the
    // cell's bottom, so smaller cells are refused.
    if (!g.font || !engine_screen.output_pixels || g.cell_w < 8 || g.cell_h < 3 || g.stride <= 0)
        return false;
    // One past the last pixel of the last text line. With 9x16 cells and a stride of 720 this is
    // 399 * 720 + 720 = 288000, which fits in 393216.
    uint64_t end = origin + uint64_t(TEXT_ROWS * g.cell_h - 1) * uint64_t(g.stride) + TEXT_COLS * g.cell_w;
    return end <= EGA_SIZE;
}

// Each cell is a character byte followed by its attribute: column 2 of row 1 lies at byte (80 + 2)
// * 2 = 164.
const uint8_t* cell_at(int column, int row) {
    return text_console.text_cells + (row * TEXT_COLS + column) * 2;
}

template <typename P> void draw_cell(const TextGeometry& g, int column, int row, uint8_t ch, P fg, P bg) {
    P* out = out_pixels<P>() + row * g.cell_h * g.stride + column * g.cell_w;
    // The font spends one byte on each pixel, eight to a row, so with 16-row cells glyph 65 starts
    // at 65 * 16 * 8 = 8320.
    const uint8_t* glyph = g.font + size_t(ch) * g.cell_h * 8;
    // The VGA's ninth column repeats the eighth for the line-drawing glyphs, so lines join.
    const bool line_glyph = g.vga && ch >= 0xC0 && ch <= 0xDF;
    for (int k = 0; k < g.cell_h; ++k, out += g.stride, glyph += 8) {
        for (int l = 0; l < 8; ++l)
            out[l] = glyph[l] ? fg : bg;
        // Must follow the loop above, since it reads back the eighth pixel just drawn.
        const P ninth = line_glyph ? out[7] : bg;
        for (int l = 8; l < g.cell_w; ++l)
            out[l] = ninth;
    }
}

template <typename P> void update_text_cells_px(int column, int row, int width, int height) {
    TextGeometry g;
    if (!text_geometry(g, 0)) return;
    // The rectangle is clipped to the screen: column -2 with width 5 draws columns 0 to 2.
    const int c0 = column < 0 ? 0 : column, r0 = row < 0 ? 0 : row;
    const int c1 = column + width > TEXT_COLS ? TEXT_COLS : column + width;
    const int r1 = row + height > TEXT_ROWS ? TEXT_ROWS : row + height;
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            const uint8_t* cell = cell_at(c, r);
            const uint8_t a = cell[1];
            if (a & 0x80) // blinking cells are drawn by draw_blinking_cell only
                continue;
            // Bit 7 is clear here, so the shift gives a background of 0 to 7: 0x1F is colour 15 on
            // colour 1.
            draw_cell<P>(g, c, r, cell[0], base_colour<P>(a & 0x0F), base_colour<P>(a >> 4));
        }
}

template <typename P> void draw_blinking_cell_px(int column, int row, int phase) {
    TextGeometry g;
    if (column < 0 || column >= TEXT_COLS || row < 0 || row >= TEXT_ROWS || !text_geometry(g, 0)) return;
    const uint8_t* cell = cell_at(column, row);
    const uint8_t a = cell[1];
    // The mask drops the blink bit: 0x9E gives background 1 and foreground 14.
    const P bg = base_colour<P>((a >> 4) & 7);
    const P fg = phase ? base_colour<P>(a & 0x0F) : bg; // phase 0: the glyph vanishes
    draw_cell<P>(g, column, row, cell[0], fg, bg);
}

template <typename P> void draw_text_cursor_px() {
    TextGeometry g;
    const uint64_t origin = uint64_t(ega_screen.display_start) + ega_screen.pel_pan;
    if (text_console.cursor_col >= TEXT_COLS || text_console.cursor_row >= TEXT_ROWS ||
        !text_geometry(g, origin))
        return;
    // The cursor takes the foreground colour of the cell it stands on.
    const P fg = base_colour<P>(cell_at(text_console.cursor_col, text_console.cursor_row)[1] & 0x0F);
    // An underline cursor: glyph rows height - 3 and height - 2 of the cell.
    P* out = out_pixels<P>() + origin + (text_console.cursor_row * g.cell_h + g.cell_h - 3) * g.stride +
             text_console.cursor_col * g.cell_w;
    for (int k = 0; k < 2; ++k, out += g.stride)
        for (int l = 0; l < g.cell_w; ++l)
            out[l] = fg;
}

// ---- Presentation helpers

template <typename P> void copy_scaled_px(uint8_t* destination, int start, int skip) {
    const DisplayDims& d = engine_screen.dims;
    const int w = d.clientRect.w, h = d.clientRect.h, s = d.scale < 1 ? 1 : d.scale;
    const uint64_t origin = uint64_t(ega_screen.display_start) + ega_screen.pel_pan;
    // The source's last row must end inside the picture buffer, otherwise nothing is copied.
    if (!destination || w <= 0 || h <= 0 || d.pitch < 0 ||
        origin + uint64_t(h - 1) * uint64_t(d.pitch) + uint64_t(w) > EGA_SIZE)
        return;
    const P* src = out_pixels<P>() + origin;
    P* dst = reinterpret_cast<P*>(destination) + start;
    // With w 320, skip 10 and scale 2, one output line is 660 pixels and each source row moves dst
    // on by 1320.
    const int64_t dst_pitch = int64_t(w + skip) * s;
    for (int y = 0; y < h; ++y, src += d.pitch, dst += dst_pitch * s) {
        if (s == 1) {
            std::memcpy(dst, src, size_t(w) * sizeof(P));
            continue;
        }
        repeat_pixels(src, w, s, dst);
        // Only the first line of each group is scaled; the other s - 1 lines are copies of it.
        for (int k = 1; k < s; ++k)
            std::memcpy(dst + k * dst_pitch, dst, size_t(w) * s * sizeof(P));
    }
}

void copy_scaled_none(uint8_t*, int, int) {}

// ---- Launcher primitives (rows of the 320x240 picture)

template <typename P> void put_launcher(int64_t x, int64_t y, P v) {
    const int64_t i = y * launcher_pitch + x;
    // Only the buffer index is tested, not the column, so callers must keep x below 320: x = 320
    // in row 2 is the first pixel of row 3.
    if (i >= 0 && i < int64_t(EGA_SIZE)) out_pixels<P>()[i] = v;
}

// Fills from up to but not including to, both relative to x; an empty or reversed range draws
// nothing.
template <typename P> void span_launcher(int64_t x, int64_t y, int64_t from, int64_t to, P v) {
    for (int64_t px = from; px < to; ++px)
        put_launcher<P>(x + px, y, v);
}

template <typename P>
void draw_mono_bitmap_px(int x, int y, int width, int height, const uint8_t* bits, int colour, int scale) {
    if (!bits || !engine_screen.output_pixels) return;
    const P v = base_colour<P>(colour);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // One byte per pixel; zero leaves what is already there, so the bitmap is drawn
            // transparently.
            if (!bits[r * width + c]) continue;
            // x and y are not scaled, only the bitmap is: with x 10 and scale 2, bitmap column 3
            // covers columns 16 and 17.
            for (int dy = 0; dy < scale; ++dy)
                span_launcher<P>(x + int64_t(c) * scale, y + int64_t(r) * scale + dy, 0, scale, v);
        }
}

// The frame is scale pixels thick. Height 10 at scale 2 gives frame rows 0 and 1, filled rows 2 to
// 17 and frame rows 18 and 19, with the corners left out of rows 0 and 19.
template <typename P> void draw_box_px(int x, int y, int width, int height, int frame, int fill, int scale) {
    if (!engine_screen.output_pixels || width <= 0 || height <= 0 || scale <= 0) return;
    const P fr = base_colour<P>(frame), fi = base_colour<P>(fill);
    const int64_t w = int64_t(width) * scale;
    // Rounded look: the corner pixels of the outermost rows stay as they were.
    span_launcher<P>(x, y, 1, w - 1, fr);
    int64_t r = 1;
    for (; r < scale; ++r)
        span_launcher<P>(x, y + r, 0, w, fr);
    for (r = scale; r < int64_t(height - 1) * scale; ++r) {
        span_launcher<P>(x, y + r, 0, scale, fr);
        span_launcher<P>(x, y + r, scale, w - scale, fi);
        span_launcher<P>(x, y + r, w - scale, w, fr);
    }
    r = int64_t(height - 1) * scale;
    for (int k = 0; k < scale - 1; ++k, ++r)
        span_launcher<P>(x, y + r, 0, w, fr);
    span_launcher<P>(x, y + r, 1, w - 1, fr);
}

// The entries are matched to RendererOps by position, so their order must follow the order of its
// fields.
template <typename P> RendererOps ops_for() {
    return {update_region_px<P>,    update_text_cells_px<P>, draw_blinking_cell_px<P>,
            draw_text_cursor_px<P>, copy_scaled_px<P>,       draw_mono_bitmap_px<P>,
            draw_box_px<P>};
}

// ---- Colour tables

// The standard colours in the output method's pixel format.
void fill_base_colours() {
    const VideoBackend* b = engine_screen.backend;
    // Without a colour mapper the table keeps the zeros it was allocated with.
    if (!b || !b->map_colour) return;
    for (int i = 0; i < 16; ++i)
        b->map_colour(standard_colours[i], engine_screen.base_colours + i * engine_screen.bytesPerPixel);
}

// Reads base_colours, so that table must be filled first. If register 1 holds 4, entry 1 becomes
// standard colour 4.
void fill_palette_colours() {
    const int bpp = engine_screen.bytesPerPixel;
    for (int i = 0; i < 16; ++i)
        std::memcpy(engine_screen.palette_colours + i * bpp,
                    engine_screen.base_colours + (ega_screen.palette_regs[i] & 15) * bpp, size_t(bpp));
}

// Callers use the allocation straight after their null test, so this must not return.
[[noreturn]] void out_of_memory() {
    host_log(LOG_ERROR, "Couldn't allocate the output picture.\n");
    host_quit(1, false);
}

} // namespace

void output_reset() {
    // Freed before the assignment below, which overwrites the only pointer that owns the memory.
    std::free(engine_screen.allocation);
    // Assigning through the base type resets the OutputState part alone; the other members of
    // engine_screen keep their values.
    static_cast<OutputState&>(engine_screen) = OutputState{};
    convert_all_pixels = nullptr;
}

void prepare_output_pixels() {
    EngineScreen& s = engine_screen;
    std::free(s.allocation);
    // Cleared together, so that the early return for a bad pixel size leaves no pointer into the
    // freed block.
    s.allocation = s.base_colours = s.palette_colours = s.output_pixels = nullptr;
    s.ops = RendererOps{};
    convert_all_pixels = nullptr;

    if (s.indexedOutput) {
        // Colour numbers straight from the EGA memory; the GPU applies the palette.
        s.allocation = static_cast<uint8_t*>(std::malloc(16));
        if (!s.allocation) out_of_memory();
        s.base_colours = s.allocation;
        // Each colour maps to its own number, so text and launcher drawing store colour numbers in
        // this mode.
        for (int i = 0; i < 16; ++i)
            s.base_colours[i] = uint8_t(i);
        // Borrowed memory: free must be given allocation, never output_pixels.
        s.output_pixels = ega_screen.ega_pixels;
        s.ops = ops_for<uint8_t>();
        s.ops.update_region = update_region_none;
        s.ops.copy_scaled = copy_scaled_none;
        return;
    }

    const int bpp = s.bytesPerPixel;
    if (bpp < 1 || bpp > 4) {
        host_log(LOG_ERROR, "Unsupported output pixel size %d.\n", bpp);
        return;
    }
    // One zeroed block holds both tables and the picture. The current EGA contents are not
    // converted here; that takes a later apply_palette or update_region.
    s.allocation = static_cast<uint8_t*>(std::calloc(EGA_SIZE + colour_table_entries, size_t(bpp)));
    if (!s.allocation) out_of_memory();
    s.base_colours = s.allocation;
    s.palette_colours = s.allocation + 16 * bpp;
    s.output_pixels = s.allocation + colour_table_entries * bpp;
    // This order matters, because the palette table is copied from the base table.
    fill_base_colours();
    fill_palette_colours();
    switch (bpp) {
    case 1:
        s.ops = ops_for<uint8_t>();
        convert_all_pixels = convert_all_px<uint8_t>;
        break;
    case 2:
        s.ops = ops_for<uint16_t>();
        convert_all_pixels = convert_all_px<uint16_t>;
        break;
    case 3:
        s.ops = ops_for<Pixel24>();
        convert_all_pixels = convert_all_px<Pixel24>;
        break;
    // Only 4 can arrive here, as the range was tested above.
    default:
        s.ops = ops_for<uint32_t>();
        convert_all_pixels = convert_all_px<uint32_t>;
        break;
    }
}

// Converted pixels hold final colours rather than colour numbers, so a palette change means
// converting the whole picture again. With indexed output only the backend needs telling.
void apply_palette() {
    if (!engine_screen.indexedOutput && engine_screen.palette_colours && convert_all_pixels) {
        fill_palette_colours();
        convert_all_pixels();
    }
    const VideoBackend* b = engine_screen.backend;
    if (b && b->set_palette) b->set_palette();
    ega_screen.screen_dirty = 1;
}

void update_region(uint32_t offset, int width, int height) {
    if (engine_screen.ops.update_region) engine_screen.ops.update_region(offset, width, height);
}

void update_text_cells(int column, int row, int width, int height) {
    if (engine_screen.ops.update_text_cells) engine_screen.ops.update_text_cells(column, row, width, height);
}

void draw_blinking_cell(int column, int row, int phase) {
    if (engine_screen.ops.draw_blinking_cell) engine_screen.ops.draw_blinking_cell(column, row, phase);
}

void draw_text_cursor() {
    if (engine_screen.ops.draw_text_cursor) engine_screen.ops.draw_text_cursor();
}

void copy_scaled(uint8_t* destination, int start, int skip) {
    if (engine_screen.ops.copy_scaled) engine_screen.ops.copy_scaled(destination, start, skip);
}

void draw_mono_bitmap(int x, int y, int width, int height, const uint8_t* bits, int colour, int scale) {
    if (engine_screen.ops.draw_mono_bitmap)
        engine_screen.ops.draw_mono_bitmap(x, y, width, height, bits, colour, scale);
}

void draw_box(int x, int y, int width, int height, int frame, int fill, int scale) {
    if (engine_screen.ops.draw_box) engine_screen.ops.draw_box(x, y, width, height, frame, fill, scale);
}

void set_text_cursor(int column, int row) {
    // Positions count from 1, so column 80 is stored as 79; a position off the screen is ignored.
    if (column < 1 || column > TEXT_COLS || row < 1 || row > TEXT_ROWS) return;
    update_text_cells(column - 1, row - 1, 1, 1);
    text_console.cursor_col = uint8_t(column - 1);
    text_console.cursor_row = uint8_t(row - 1);
    ega_screen.screen_dirty = 1;
}

void show_text_screen(const uint8_t cells[4000]) {
    std::memcpy(text_console.text_cells, cells, sizeof text_console.text_cells);
    // Cells with the blink bit are skipped here and appear when draw_blinking_cell is called for
    // them.
    update_text_cells(0, 0, TEXT_COLS, TEXT_ROWS);
    ega_screen.screen_dirty = 1;
}
