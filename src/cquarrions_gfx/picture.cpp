// Full-screen picture files (the episode previews and finales), decoded by picture_format and
// shown over the top-left of the playfield.
#include <cstring>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/picture_format.h"
#include "startup/bytes.h"
#include "startup/host.h"

void show_picture_file(const char* name) {
    FILE* f = open_data_file(name);
    if (!f) {
        playfield.scroll_x = playfield.scroll_y = 0;
        return;
    }
    std::vector<uint8_t> file;
    read_whole_file(f, file);
    std::fclose(f);
    static uint8_t planes[PICTURE_PLANES_SIZE];
    decode_picture(file.data(), file.size(), planes);

    // Show the top-left of the playfield, so that draw_offset is the first visible row.
    playfield.scroll_x = playfield.scroll_y = 0;
    pace_frame();
    refresh_screen();

    static uint8_t pixels[PICTURE_WIDTH * PICTURE_HEIGHT];
    picture_to_pixels(planes, pixels);
    const uint64_t p = static_cast<uint64_t>(ega_screen.draw_offset) + 32;
    const int rows = rows_inside_ega(p, PICTURE_WIDTH, PICTURE_HEIGHT);
    for (int r = 0; r < rows; ++r)
        std::memcpy(ega_screen.ega_pixels + p + static_cast<uint64_t>(r) * EGA_WIDTH,
                    pixels + r * PICTURE_WIDTH, PICTURE_WIDTH);
    if (rows > 0) update_region(static_cast<uint32_t>(p), PICTURE_WIDTH, rows);
    invalidate_tiles(); // the picture has overwritten this page's playfield
    ega_screen.screen_dirty = 1;
}
