// Full-screen picture files (the episode previews and finales), decoded by picture_format and
// shown over the top-left of the playfield.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/output.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/picture_format.h"
#include "startup/bytes.h"
#include "startup/host.h"

namespace {

// The packed planes take at most 32768 bytes of literal runs (each 128 bytes behind a control
// byte) after the 4-byte length; anything far beyond that is no picture.
constexpr size_t max_picture_file_bytes = 1 << 20;

} // namespace

void show_picture_file(const char* name) {
    FILE* f = open_data_file(name);
    if (!f) {
        // A missing picture is silent; one that is there but cannot be opened is told.
        if (errno != ENOENT && errno != ENOTDIR)
            host_log(LOG_WARNING, "Picture file %s cannot be opened (%s).\n", data_file_path(name),
                     file_error_text(errno).c_str());
        playfield.scroll_x = playfield.scroll_y = 0;
        return;
    }
    // A damaged picture is shown as far as it decodes, as the game did, and a warning says why
    // it looks as it does.
    std::vector<uint8_t> file;
    const bool read = read_whole_file(f, file, max_picture_file_bytes);
    const int read_error = errno;
    std::fclose(f);
    static uint8_t planes[PICTURE_PLANES_SIZE];
    const size_t produced = decode_picture(file.data(), file.size(), planes);
    if (!read) {
        host_log(LOG_WARNING, "Picture file %s cannot be read (%s).\n", data_file_path(name),
                 read_error == EFBIG ? "larger than any picture" : file_error_text(read_error).c_str());
    } else {
        const std::string problem = picture_file_problem(file.data(), file.size(), produced);
        if (!problem.empty())
            host_log(LOG_WARNING, "Picture file %s is damaged: %s\n", data_file_path(name), problem.c_str());
    }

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
