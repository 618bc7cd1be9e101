// Level files and the limits derived from the map.
#include "game/level.h"
#include "startup/bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "episode_data/binding.h"
#include "pc/console.h"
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

namespace {

// Expands a level file into the map in play; on a refusal the map stays as it was and problem
// says why.
bool install_level(const uint8_t* file, size_t size, const char* name, std::string& problem) {
    LevelFileLayout layout;
    const LevelFileStatus status = parse_level_file(file, size, scratch, layout);
    if (status != LEVEL_FILE_OK) {
        problem = level_file_problem(status, layout);
        host_log(LOG_ERROR, "Level file %s refused: %s\n", name, problem.c_str());
        return false;
    }
    level_map_install(scratch, layout);
    compute_limits();
    return true;
}

// Breaks text at spaces into lines that the 80-column console shows whole (a line of 80
// characters would wrap the cursor onto an empty row).
void add_wrapped(std::vector<std::string>& lines, const std::string& text) {
    constexpr size_t width = 79;
    std::string line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    lines.push_back(line);
}

// The game cannot go on with a level it refused: the file and the reason on the text console,
// as for damaged graphics, then the orderly end.
[[noreturn]] void level_failure(const char* path, const std::string& problem) {
    std::vector<std::string> lines;
    add_wrapped(lines, std::string("The level file ") + path + " is damaged:");
    add_wrapped(lines, problem);
    lines.push_back("");
    lines.push_back("Lumo cannot run without its levels.");
    std::vector<const char*> text;
    for (const std::string& l : lines)
        text.push_back(l.c_str());
    console_failure_screen(text.data(), static_cast<int>(text.size()));
}

} // namespace

bool load_level_bytes(const uint8_t* file, size_t size, const char* name) {
    std::string problem;
    return install_level(file, size, name, problem);
}

bool load_level(uint16_t n) {
    level_state.level_number = n;
    char name[32];
    std::snprintf(name, sizeof name, "%s%02u.%s", "LEVEL", static_cast<unsigned>(n),
                  episode_binding.data_ext);
    FILE* f = open_data_file(name);
    // Only a level that is not there is silent (the caller goes on with the old map); one that
    // is there but cannot be opened (no permission, a link loop) is as damaged as a bad one.
    const int open_error = f ? 0 : errno;
    if (!f && (open_error == ENOENT || open_error == ENOTDIR)) return false;
    std::vector<uint8_t> bytes;
    int read_error = open_error;
    if (f) {
        read_error = read_whole_file(f, bytes) || errno == EFBIG ? 0 : errno;
        std::fclose(f);
    }
    const std::string path = data_file_path(name);
    std::string problem;
    if (read_error) {
        problem = "it cannot be read (" + file_error_text(read_error) + ").";
        host_log(LOG_ERROR, "Level file %s refused: %s\n", path.c_str(), problem.c_str());
    } else if (install_level(bytes.data(), bytes.size(), path.c_str(), problem)) {
        return true;
    }
    level_failure(path.c_str(), problem);
}
