// The saved-game file (SAVED<digit>.<ext>): the game state in 92 little-endian bytes, in the
// order of the fields below, and the checks that refuse values no real game can hold.
#pragma once
#include <cstddef>
#include <cstdint>

enum { SAVED_GAME_SIZE = 92, SAVED_GAME_POSITIONS = 9 };

// The record as the file holds it. The ship parts are named by the tile behaviour (11 to 14)
// whose part each word records; the file keeps them in the order 11, 13, 14, (pogo), 12.
struct SavedGame {
    uint16_t ship_part_11 = 0;
    uint16_t ship_part_13 = 0;
    uint16_t ship_part_14 = 0;
    uint16_t has_pogo = 0;
    uint16_t ship_part_12 = 0;
    uint16_t keys[4] = {};
    uint16_t levels_done[16] = {};
    uint16_t lives = 0;
    uint16_t ammo = 0;
    int32_t score = 0;
    int32_t saved_map_x = 0, saved_map_y = 0;
    int32_t saved_map_scroll_x = 0, saved_map_scroll_y = 0;
    uint16_t targets_hit[8] = {};
    uint16_t reserved = 0;
};

// "SAVED" + digit (1..9) + "." + the episode's extension.
void saved_game_file_name(int digit, const char* ext, char* name, size_t size);

// The 92 bytes of the file.
void write_saved_game(const SavedGame& game, uint8_t out[SAVED_GAME_SIZE]);
// Reads a whole file: false (and game unchanged) unless it is exactly 92 bytes.
bool read_saved_game(const uint8_t* data, size_t size, SavedGame& game);

// Whether a record can be a game in play on a world map of map_width x map_height tiles: every
// flag 0 or 1, lives, ammunition and score not negative, the hero on a cell of the map and the
// view no further off it than one screen.
bool saved_game_plausible(const SavedGame& game, int32_t map_width, int32_t map_height);
