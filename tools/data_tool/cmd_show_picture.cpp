// show-picture <episode dir> <picture file> <out.png>: a full-screen picture file (a preview or
// a finale) as the game shows it, in the standard colours.
#include <cstdio>
#include <string>
#include <vector>

#include "data_tool/commands.h"
#include "data_tool/graphics_png.h"
#include "episode_data/picture_format.h"
#include "startup/bytes.h"

int cmd_show_picture(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumo-data show-picture <episode dir> <picture file> <output.png>\n");
        return 2;
    }
    if (!require_png()) return 1;
    // The picture is a file of the episode directory; a path that already leads to it works too.
    std::string path = std::string(argv[0]) + "/" + argv[1];
    std::vector<uint8_t> data;
    if (!read_whole_file(path.c_str(), data) && !read_whole_file((path = argv[1]).c_str(), data)) {
        std::fprintf(stderr, "lumo-data: cannot open %s in %s\n", argv[1], argv[0]);
        return 1;
    }

    static uint8_t planes[PICTURE_PLANES_SIZE];
    static uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT];
    size_t produced = decode_picture(data.data(), data.size(), planes);
    picture_to_pixels(planes, pixels);
    RgbaImage img(PICTURE_WIDTH, PICTURE_HEIGHT);
    for (int y = 0; y < PICTURE_HEIGHT; ++y)
        for (int x = 0; x < PICTURE_WIDTH; ++x)
            img.set(x, y, pixels[y * PICTURE_WIDTH + x]);
    if (!save_png(argv[2], img)) return 1;
    std::printf("%s: %zu bytes expanded, written to %s\n", path.c_str(), produced, argv[2]);
    return 0;
}
