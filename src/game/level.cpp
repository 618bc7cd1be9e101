// Level files and the limits derived from the map.
#include "game/level.h"

#include <cstdio>
#include <string>
#include <vector>

#include "episode_data/binding.h"
#include "startup/host.h"

uint16_t level_number;

int32_t scroll_min_x, scroll_max_x, scroll_min_y, scroll_max_y;
int32_t player_max_x, level_bottom, actor_max_x, actor_max_y;
int16_t map_row_skip;
int16_t map_row_bytes;

namespace {

constexpr int32_t tile_units = 4096; // position units per tile

// A new level is expanded here first, so that a refused file leaves the map in play untouched.
uint16_t scratch[LEVEL_BUFFER_WORDS];

void compute_limits() {
    const int32_t w = map_width, h = map_height;
    scroll_min_x = 2 * tile_units;
    scroll_max_x = (w - 22) * tile_units;
    scroll_min_y = 2 * tile_units;
    scroll_max_y = h * tile_units - 0xE800; // 14.5 tiles: the view's height and the bottom margin
    player_max_x = (w - 3) * tile_units;
    level_bottom = h * tile_units;
    actor_max_x = (w - 2) * tile_units;
    actor_max_y = h * tile_units;
    map_row_skip = static_cast<int16_t>(w - 21);
    map_row_bytes = static_cast<int16_t>(w * 2);
}

} // namespace

bool load_level_bytes(const uint8_t* file, size_t size, const char* name) {
    LevelFileLayout layout;
    const LevelFileStatus status = parse_level_file(file, size, scratch, layout);
    if (status != LEVEL_FILE_OK) {
        host_log(LOG_ERROR, "Level file %s refused: %s\n", name, level_file_problem(status, layout).c_str());
        return false;
    }
    level_map_install(scratch, layout);
    compute_limits();
    return true;
}

bool load_level(uint16_t n) {
    level_number = n;
    char name[32];
    std::snprintf(name, sizeof name, "%s%02u.%s", "LEVEL", static_cast<unsigned>(n), data_ext);
    FILE* f = open_data_file(name);
    if (!f) return false; // a missing level is silent: the caller goes on with the old map
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(f);
    return load_level_bytes(bytes.data(), bytes.size(), data_file_path(name));
}
