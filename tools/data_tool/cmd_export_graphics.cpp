// export-graphics <episode dir> <out dir>: the episode's font, tiles, bitmaps and sprites (with
// their masks) as PNG pictures, decoded by the engine's own loader without opening a display.
#include <cstdio>
#include <filesystem>
#include <string>

#include "data_tool/commands.h"
#include "data_tool/episode_dir.h"
#include "data_tool/graphics_png.h"
#include "episode_data/graphics_format.h"

namespace {

// Pictures side by side in a sheet of columns x rows cells with a one-pixel grey gap.
RgbaImage sheet(int count, int columns, int cell_w, int cell_h) {
    // Rounds up so that a partly filled last row still gets its space: 33 pictures in 32 columns
    // need 2 rows.
    int rows = (count + columns - 1) / columns;
    // Each cell brings one gap pixel and the extra 1 closes the far edge, so 16 columns of 8
    // pixels are 145 wide.
    RgbaImage img(columns * (cell_w + 1) + 1, rows * (cell_h + 1) + 1);
    // The whole sheet is painted in the gap colour first; put_cell then covers the used cells, and
    // unused ones in the last row stay grey.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.set(x, y, 8);
    return img;
}

// Cells run left to right, then down. The columns and cell size must be those given to sheet:
// index 17 with 16 columns of 8x8 cells starts at 10, 10.
void put_cell(RgbaImage& img, int index, int columns, int cell_w, int cell_h, const uint8_t* pixels) {
    int x0 = 1 + (index % columns) * (cell_w + 1), y0 = 1 + (index / columns) * (cell_h + 1);
    for (int y = 0; y < cell_h; ++y)
        for (int x = 0; x < cell_w; ++x)
            img.set(x0 + x, y0 + y, pixels[y * cell_w + x]);
}

// Stops at the first picture that can't be written and leaves the reason in error; pictures
// written before it remain. The output directory must exist by now.
bool export_all(const DecodedGraphics& g, const std::string& out, std::string& error) {
    RgbaImage font = sheet(g.char_count, 16, 8, 8);
    for (int i = 0; i < g.char_count; ++i)
        put_cell(font, i, 16, 8, 8, &g.font[static_cast<size_t>(i) * 64]);
    if (!write_png(out + "/font.png", font, error)) return false;

    RgbaImage tiles = sheet(g.tile_count, 32, 16, 16);
    for (int i = 0; i < g.tile_count; ++i)
        put_cell(tiles, i, 32, 16, 16, &g.tiles[static_cast<size_t>(i) * 256]);
    if (!write_png(out + "/tiles.png", tiles, error)) return false;

    char name[64];
    for (int i = 0; i < g.bitmap_count; ++i) {
        // The width in the table counts groups of 8 pixels, while the decoded data has one byte
        // per pixel.
        const BitmapEntry& e = g.bitmap_table[i];
        RgbaImage img(e.width * 8, e.height);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                img.set(x, y, g.bitmaps[g.bitmap_start[i] + y * img.width + x]);
        std::snprintf(name, sizeof name, "/bitmap_%02d.png", i);
        // An empty entry gets no file but still uses up its number, so file numbers match table
        // indexes.
        if (img.width > 0 && img.height > 0 && !write_png(out + name, img, error)) return false;
    }

    for (int i = 0; i < g.sprite_count; ++i) {
        // The table has four entries per sprite, and the picture is taken from the first.
        const SpriteEntry& e = g.sprite_table[static_cast<size_t>(i) * 4];
        RgbaImage img(e.width * 8, e.height), mask(e.width * 8, e.height);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                uint8_t s = g.sprites[g.sprite_start[i] + y * img.width + x];
                // Where the mask bit is set the background shows, with any colour ORed into it.
                bool through = s & 0x10;
                // The low four bits are the colour and the rest of the choice is alpha: 0x04 is
                // opaque (255), 0x10 fully transparent (0), and 0x14, a colour ORed into the
                // background, half transparent (128).
                img.set(x, y, s & 15, through ? ((s & 15) ? 128 : 0) : 255);
                // The mask picture is white (15) where the background shows through and black
                // where the sprite covers it.
                mask.set(x, y, through ? 15 : 0);
            }
        if (img.width == 0 || img.height == 0) continue;
        std::snprintf(name, sizeof name, "/sprite_%03d.png", i);
        if (!write_png(out + name, img, error)) return false;
        std::snprintf(name, sizeof name, "/sprite_%03d_mask.png", i);
        if (!write_png(out + name, mask, error)) return false;
    }
    return true;
}

} // namespace

int cmd_export_graphics(int argc, char** argv) {
    // The arguments start after the command name, so argv[0] is the episode directory. Wrong usage
    // returns 2, later failures return 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumo-data export-graphics <episode dir> <output dir>\n");
        return 2;
    }
    if (!require_png()) return 1;
    EpisodeDir d{argv[0]};
    const int ep = find_episode(d);
    if (ep < 0) return 1;
    const std::string ext = episode_extension(ep);
    DecodedGraphics g = {};
    if (!read_episode_graphics(d, ep, g)) return 1;
    // Passing an error code keeps create_directories from throwing, and a directory that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    std::string error;
    if (!export_all(g, argv[1], error)) {
        std::fprintf(stderr, "lumo-data: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d glyphs, %d tiles, %d bitmaps, %d sprites written to %s\n", ext.c_str(), g.char_count,
                g.tile_count, g.bitmap_count, g.sprite_count, argv[1]);
    return 0;
}
