// Level files and the limits derived from the map.
#include "game/level.h"

#include <cstdio>
#include <string>
#include <vector>

#include "episode_data/binding.h"
#include "startup/host.h"

LevelState level_state;

namespace {

constexpr int32_t tile_units = 4096; // position units per tile

// A new level is expanded here first, so that a refused file leaves the map in play untouched.
uint16_t scratch[LEVEL_BUFFER_WORDS];

void compute_limits() {
    LevelState& l = level_state;
    const int32_t w = level_map.map_width, h = level_map.map_height;
    l.scroll_min_x = 2 * tile_units;
    l.scroll_max_x = (w - 22) * tile_units;
    l.scroll_min_y = 2 * tile_units;
    l.scroll_max_y = h * tile_units - 0xE800; // 14.5 tiles: the view's height and the bottom margin
    l.player_max_x = (w - 3) * tile_units;
    l.level_bottom = h * tile_units;
    l.actor_max_x = (w - 2) * tile_units;
    l.actor_max_y = h * tile_units;
    l.map_row_skip = static_cast<int16_t>(w - 21);
    l.map_row_bytes = static_cast<int16_t>(w * 2);
}

} // namespace

void level_state_reset() { level_state = LevelState{}; }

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
    level_state.level_number = n;
    char name[32];
    std::snprintf(name, sizeof name, "%s%02u.%s", "LEVEL", static_cast<unsigned>(n),
                  episode_binding.data_ext);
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
