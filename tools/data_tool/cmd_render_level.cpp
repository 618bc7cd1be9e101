// render-level [--plain] [--phase N] <episode dir> <level> <out.png>: a level's tile plane as a
// picture, one 16x16 tile per cell in the standard colours, with every non-zero info-plane cell
// framed and its value written in hex (green: the player's start, red: spawn codes up to 31,
// yellow: other values). --plain leaves the marks out; --phase N draws the tiles as the game
// shows them in animation phase N, which needs the episode's executable in the same directory.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data_tool/commands.h"
#include "data_tool/episode_dir.h"
#include "data_tool/graphics_png.h"
#include "episode_data/exe_format.h"
#include "episode_data/graphics_format.h"
#include "episode_data/level_format.h"

namespace {

// The executable's load module, packed or not; false with a message when it cannot be had.
bool read_load_module(EpisodeDir& d, int ep, std::vector<uint8_t>& module, std::string& error) {
    const EpisodeInfo& info = episode_executables[ep];
    std::vector<uint8_t> file;
    if (!read_whole(d, info.exe_name, file)) {
        error = std::string(info.exe_name) + " is missing (--phase needs its tile animation table)";
        return false;
    }
    switch (exe_load_module(file.data(), file.size(), info, module)) {
    case EXE_MODULE_OK:
        return true;
    case EXE_MODULE_UNPACK_FAILED:
        error = std::string(info.exe_name) + " cannot be unpacked";
        return false;
    default:
        error = std::string(info.exe_name) + " is not a v1.31 episode executable";
        return false;
    }
}

// 3x5 pixel hex digits, rows top to bottom, 3 bits per row (bit 2 = left).
const uint16_t hex_digits[16][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6},
    {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
};

void mark_cell(RgbaImage& img, int x0, int y0, uint16_t value) {
    const int colour = value == 255 ? 10 : (value <= 31 ? 12 : 14);
    for (int i = 0; i < 16; i++) {
        img.set(x0 + i, y0, colour);
        img.set(x0 + i, y0 + 15, colour);
        img.set(x0, y0 + i, colour);
        img.set(x0 + 15, y0 + i, colour);
    }
    char text[8];
    std::snprintf(text, sizeof text, "%X", value);
    const int n = static_cast<int>(std::strlen(text));
    int x = x0 + 8 - (n * 4 - 1) / 2;
    for (int k = 0; k < n; k++, x += 4) {
        const int digit =
            std::isdigit(static_cast<unsigned char>(text[k])) ? text[k] - '0' : text[k] - 'A' + 10;
        for (int r = 0; r < 7; r++)
            for (int c = -1; c < 4; c++) {
                const bool on =
                    r >= 1 && r <= 5 && c >= 0 && c < 3 && (hex_digits[digit][r - 1] >> (2 - c)) & 1;
                img.set(x + c, y0 + 4 + r, on ? colour : 0);
            }
    }
}

int usage() {
    std::fprintf(
        stderr,
        "usage: lumo-data render-level [--plain] [--phase N] <episode dir> <level number> <output.png>\n");
    return 2;
}

} // namespace

int cmd_render_level(int argc, char** argv) {
    bool plain = false;
    int phase = -1;
    std::vector<const char*> args;
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--plain") == 0) {
            plain = true;
        } else if (std::strcmp(argv[i], "--phase") == 0 && i + 1 < argc) {
            phase = std::atoi(argv[++i]);
            if (phase < 0 || phase > 3) return usage();
        } else {
            args.push_back(argv[i]);
        }
    }
    if (args.size() != 3) return usage();
    if (!require_png()) return 1;
    char* end = nullptr;
    const long number = std::strtol(args[1], &end, 10);
    if (!end || *end || number < 0 || number > 65535) return usage();

    EpisodeDir d{args[0]};
    const int ep = find_episode(d);
    if (ep < 0) return 1;
    const std::string ext = episode_extension(ep);
    DecodedGraphics gfx;
    if (!read_episode_graphics(d, ep, gfx)) return 1;

    char name[32];
    std::snprintf(name, sizeof name, "LEVEL%02ld.%s", number, ext.c_str());
    std::vector<uint8_t> file;
    if (!read_whole(d, name, file)) {
        std::fprintf(stderr, "lumo-data: %s is missing in %s\n", name, args[0]);
        return 1;
    }
    static uint16_t words[LEVEL_BUFFER_WORDS]; // as the game's level buffer: zeros past the data
    LevelFileLayout level;
    const LevelFileStatus refused = parse_level_file(file.data(), file.size(), words, level);
    if (refused != LEVEL_FILE_OK) {
        std::fprintf(stderr, "Error: Level file %s refused: %s\n", name,
                     level_file_problem(refused, level).c_str());
        return 1;
    }
    const int map_width = level.width, map_height = level.height;
    auto tile_at = [&](int c, int r) { return words[LEVEL_HEADER_WORDS + r * map_width + c]; };
    auto info_at = [&](int c, int r) { return words[level.info_offset + r * map_width + c]; };

    // The animation phase as the game draws it: the tile-animation maps built from the
    // executable's table.
    const EpisodeLayout& layout = episode_layouts[ep];
    std::vector<uint16_t> anim_block;
    const uint16_t* anim = nullptr;
    if (phase >= 0) {
        std::string error;
        std::vector<uint8_t> module;
        if (!read_load_module(d, ep, module, error)) {
            std::fprintf(stderr, "lumo-data: %s\n", error.c_str());
            return 1;
        }
        if (module.size() < layout.tables_end) {
            std::fprintf(stderr, "lumo-data: %s is too short for the game's tables\n",
                         episode_executables[ep].exe_name);
            return 1;
        }
        // Each array holds 3 spare entries, as the game's maps do.
        const size_t entries = static_cast<size_t>(layout.tile_count) + 3;
        anim_block.assign(4 * entries, 0);
        uint16_t* const maps[4] = {&anim_block[0], &anim_block[entries], &anim_block[2 * entries],
                                   &anim_block[3 * entries]};
        fill_tile_anim_map(module.data() + layout.tile_anim, static_cast<size_t>(layout.tile_count),
                           gfx.tile_count, maps);
        anim = maps[phase];
    }

    RgbaImage img(map_width * 16, map_height * 16);
    int marked = 0;
    for (int r = 0; r < map_height; r++)
        for (int c = 0; c < map_width; c++) {
            uint16_t t = tile_at(c, r);
            if (anim && t < layout.tile_count) t = anim[t];
            const int x0 = c * 16, y0 = r * 16;
            if (t < gfx.tile_count) {
                const uint8_t* p = gfx.tiles.data() + static_cast<size_t>(t) * 256;
                for (int y = 0; y < 16; y++)
                    for (int x = 0; x < 16; x++)
                        img.set(x0 + x, y0 + y, p[y * 16 + x]);
            } else {
                // Not a tile: the game leaves such a cell undrawn; show it as a grey cross.
                for (int y = 0; y < 16; y++)
                    for (int x = 0; x < 16; x++)
                        img.set(x0 + x, y0 + y, (x == y || x == 15 - y) ? 7 : 8);
            }
            const uint16_t v = info_at(c, r);
            if (!plain && v) {
                mark_cell(img, x0, y0, v);
                marked++;
            }
        }
    if (!save_png(args[2], img)) return 1;
    std::printf("%s: %d x %d tiles, %d info cells marked, written to %s\n", name, map_width, map_height,
                marked, args[2]);
    return 0;
}
