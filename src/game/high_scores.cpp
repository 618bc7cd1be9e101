// The high-score table: its file, and the high-score screen drawn in each episode's style.
#include "game/high_scores.h"

#include <cstdio>
#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/level_map.h"
#include "game/later_screens.h"
#include "game/text_window.h"
#include "startup/bytes.h"
#include "startup/host.h"

HighScoreState high_score_state;

void high_score_state_reset() { high_score_state = HighScoreState{}; }

void load_high_scores() {
    char name[32];
    scores_file_name(episode_binding.data_ext, name, sizeof name);
    std::vector<uint8_t> data;
    if (!read_whole_file(name, data, 4096)) {
        high_score_state.high_scores = default_high_scores();
        save_high_scores();
        return;
    }
    // A short file is read as far as it goes; the rest of the table keeps what it held.
    const size_t used = read_scores(data.data(), data.size(), high_score_state.high_scores);
    if (used < SCORES_SIZE)
        host_log(LOG_WARNING, "The high-score file %s is short (%zu of %d bytes)\n", name, data.size(),
                 int(SCORES_SIZE));
}

void save_high_scores() {
    char name[32];
    scores_file_name(episode_binding.data_ext, name, sizeof name);
    const std::vector<uint8_t> data = write_scores(high_score_state.high_scores);
    if (!write_file_atomic(name, data.data(), data.size()))
        host_log(LOG_WARNING, "Could not write the high-score file %s\n", name);
}

namespace {

struct DrawerStyle {
    uint16_t bitmaps[4][3]; // number, column, pixel row; number 0 ends the list
    uint16_t name_col;
    uint16_t score_last_col;
};

const DrawerStyle styles[3] = {
    {{{3, 15, 7}, {4, 9, 44}, {5, 23, 44}, {6, 33, 44}}, 9, 28},
    {{{3, 15, 7}, {4, 9, 44}, {5, 23, 44}, {6, 33, 40}}, 9, 28},
    {{{3, 15, 7}, {4, 14, 44}, {5, 28, 44}, {0, 0, 0}}, 14, 33},
};

void draw_table(const DrawerStyle& s) {
    for (const auto& b : s.bitmaps)
        if (b[0]) draw_bitmap(b[1], b[2], b[0]);
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        const HighScoreEntry& e = high_score_state.high_scores.entries[i];
        const uint16_t row = uint16_t(8 + 2 * i);
        // A name without its terminator is cut at its field's length.
        char name[HIGH_SCORE_NAME_SIZE] = {};
        std::memcpy(name, e.name, HIGH_SCORE_NAME_LENGTH);
        print_at(1, s.name_col, row, name);
        char score[16];
        const int n = std::snprintf(score, sizeof score, "%d", int(e.score));
        print_at(1, uint16_t(s.score_last_col + 1 - n), row, score);
    }
}

} // namespace

void high_score_drawer_1() {
    draw_table(styles[0]);
    // The ship parts go into the title level's map, where the next refreshes show them.
    const int32_t tx = playfield.scroll_x / 4096, ty = playfield.scroll_y / 4096;
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        const HighScoreEntry& e = high_score_state.high_scores.entries[i];
        const int32_t row = ty + 4 + i;
        const uint16_t k = uint16_t(i % 4);
        // Slot order: behaviours 11, 12, 14, 13.
        if (e.parts[0]) set_tile_at(tx + 14, row, uint16_t(221 + k));
        if (e.parts[1]) set_tile_at(tx + 15, row, uint16_t(237 + k));
        if (e.parts[3]) set_tile_at(tx + 16, row, uint16_t(241 + k));
        if (e.parts[2]) set_tile_at(tx + 17, row, uint16_t(245 + k));
    }
}

void high_score_drawer_2() {
    draw_table(styles[1]);
    for (int i = 0; i < HIGH_SCORE_ENTRIES; ++i) {
        char targets[8];
        std::snprintf(targets, sizeof targets, "%u",
                      unsigned(high_score_state.high_scores.entries[i].targets));
        print_at(1, 36, uint16_t(8 + 2 * i), targets);
    }
}

void high_score_drawer_3() { draw_table(styles[2]); }
