// The saved-game screens and files.
#include "game/saved_games.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "episode_data/binding.h"
#include "episode_data/level_format.h"
#include "game/game_state.h"
#include "game/text_viewer.h"
#include "game/text_window.h"
#include "game/world_map.h"
#include "startup/bytes.h"
#include "startup/host.h"

namespace {

// Leads the player through saving and continuing, and moves the record between the game state and
// its file. save_game settles on a position, stores the map position in the game state, builds the
// bytes and writes them. restore_game takes the opposite way and hands a record to
// game_state_restore only after both its length and its values have passed. Both wait for keys
// inside their own loops, so the game stands still until they return.
constexpr int KEY_ESC = 27;
constexpr uint16_t GLYPH_BLANK = 32;
constexpr int WORLD_MAP_LEVEL = 80;

// Reads characters until a position digit or Esc; returns the digit (1..9) or 0 for Esc.
int read_position() {
    for (;;) {
        // The low byte is the character; other keys are ignored and the question stays open.
        const int ch = wait_key_blink() & 0xFF;
        if (ch == KEY_ESC) return 0;
        if (ch >= '1' && ch <= '9') return ch - '0';
    }
}

// 'Y', 'N' or Esc, upper-cased.
int read_yes_no() {
    for (;;) {
        const int ch = to_upper(wait_key_blink() & 0xFF);
        if (ch == 'Y' || ch == 'N' || ch == KEY_ESC) return ch;
    }
}

// Whether a position has been saved is a property of its name, not of reading it: a file that
// is there but cannot be read (no permission, a loop of links) still exists.
bool file_exists(const char* name) {
    struct stat st;
    return stat(name, &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// The world map's size in tiles, from its level file; 0 x 0 when it cannot be read.
void world_map_size(int32_t& width, int32_t& height) {
    // Zeroed first, so that each early return reports 0 x 0, a size that saved_game_plausible
    // refuses.
    width = height = 0;
    char name[32];
    std::snprintf(name, sizeof name, "LEVEL%02d.%s", WORLD_MAP_LEVEL, episode_binding.data_ext);
    FILE* f = open_data_file(name);
    if (!f) return;
    std::vector<uint8_t> file;
    // The result is kept until the file is closed, so a failed read does not leave it open.
    const bool read = read_whole_file(f, file);
    std::fclose(f);
    if (!read) return;
    // The parser needs room for the whole level, although only the layout's width and height are
    // used here.
    std::vector<uint16_t> words(LEVEL_BUFFER_WORDS);
    LevelFileLayout layout;
    if (parse_level_file(file.data(), file.size(), words.data(), layout) != LEVEL_FILE_OK) return;
    width = layout.width;
    height = layout.height;
}

void window_then_key(uint16_t width, uint16_t height, const char* const* lines, int count) {
    expand_window(width, height);
    for (int i = 0; i < count; ++i)
        print_string(lines[i]);
    wait_key_blink();
}

} // namespace

void save_game() {
    if (!game_state.on_world_map) {
        expand_window(22, 3);
        print_string("You can SAVE the game\n");
        print_string("ONLY on the World Map!\n");
        print_string("    press a key:");
        clear_keys();
        wait_key_or_button();
        return;
    }
    char name[32];
    for (;;) {
        expand_window(20, 3);
        print_string("Which game position\n");
        print_string("do you want to save?\n");
        print_string("    1-9 or ESC:");
        const int digit = read_position();
        if (!digit) return;
        saved_game_file_name(digit, episode_binding.data_ext, name, sizeof name);
        if (file_exists(name)) {
            expand_window(20, 3);
            print_string("That game position\n");
            print_string("already exists!\n");
            print_string("Overwrite it?:");
            const int answer = read_yes_no();
            if (answer == KEY_ESC) return;
            if (answer == 'N') continue;
        }
        break;
    }
    game_state_keep_map_position(world_map.map_x, world_map.map_y, world_map.map_scroll_x,
                                 world_map.map_scroll_y);
    uint8_t bytes[SAVED_GAME_SIZE];
    write_saved_game(game_state_saved_game(), bytes);
    // Written beside the old file and renamed over it: a failed write keeps the old position,
    // and the player is told, so that he does not believe the game was saved.
    const UserFileWrite written = write_user_file(name, bytes, sizeof bytes);
    if (written != UserFileWrite::WRITTEN) {
        if (written == UserFileWrite::FAILED)
            host_log(LOG_WARNING, "Could not write the saved game %s\n", name);
        static const char* const lines[] = {"The game could not be\n", "saved. Press a key:"};
        window_then_key(22, 2, lines, 2);
        return;
    }
    static const char* const lines[] = {"You can continue this game\n", "from the Main Menu next time\n",
                                        "you play. Press a key:"};
    window_then_key(29, 3, lines, 3);
}

int restore_game() {
    draw_char(text_window.text_col, uint16_t(text_window.text_row * 8), GLYPH_BLANK);
    for (;;) {
        expand_window(25, 2);
        print_string("  Continue Which Game?\n");
        print_string("    1-9 or ESC:");
        const int digit = read_position();
        if (!digit) return 0;
        char name[32];
        saved_game_file_name(digit, episode_binding.data_ext, name, sizeof name);
        // One byte more than a saved game is enough to tell that a file is not one.
        std::vector<uint8_t> data;
        const UserFileRead read = read_user_file(name, SAVED_GAME_SIZE + 1, data);
        if (read == UserFileRead::MISSING) {
            static const char* const lines[] = {"  That game hasn't\n", "  been saved yet!:"};
            window_then_key(25, 2, lines, 2);
            continue;
        }
        if (read == UserFileRead::UNREADABLE) {
            // The file is left as it is; the player may choose another position.
            host_log(LOG_WARNING, "Couldn't read the saved game %s: %s\n", name, std::strerror(errno));
            static const char* const lines[] = {"  That game position\n", "  can't be read!:"};
            window_then_key(25, 2, lines, 2);
            continue;
        }
        SavedGame g;
        int32_t map_width, map_height;
        world_map_size(map_width, map_height);
        if (!read_saved_game(data.data(), data.size(), g) ||
            !saved_game_plausible(g, map_width, map_height)) {
            if (data.size() == SAVED_GAME_SIZE)
                host_log(LOG_WARNING, "The saved game %s holds values no game can have\n", name);
            static const char* const lines[] = {"That file is incompatible\n", "with this verion of LM:"};
            window_then_key(25, 2, lines, 2);
            continue;
        }
        game_state_restore(g);
        return 1;
    }
}
