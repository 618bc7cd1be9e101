// The episodes' status windows, drawn over the playfield and erased by the next refreshes. The
// time spent looking at one does not count as game time.
#include "game/status_windows.h"

#include <cstdio>
#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "game/game_state.h"
#include "game/player.h"
#include "game/text_window.h"
#include "pc/timing.h"
#include "startup/episodes.h"

namespace {

constexpr int32_t EXTRA_LIFE_STEP = 20000;
constexpr uint16_t SPRITE_HERO = 0;
constexpr int16_t ANKH_TICKS = 144; // protection ticks per unit of ankh time shown

// Each episode's layout: the interior height, the row labels and which cells of the other rows
// carry a highlighted blank.
struct Blank {
    int row, col; // relative to the window's first interior cell
};
struct StatusLayout {
    uint16_t height;
    const char* label_2; // row T+2
    const char* label_6; // row T+6
    const Blank* blanks;
    int blank_count;
    int last_row;
    int max_lives_icons;
};

const Blank blanks_1[] = {{1, 12}, {3, 14}, {4, 14}, {5, 14},  {7, 8},  {7, 15}, {8, 8},
                          {8, 15}, {9, 8},  {9, 15}, {10, 15}, {11, 8}, {11, 15}};
const Blank blanks_2[] = {{1, 12}, {3, 19}, {4, 19}, {5, 19}, {7, 19}, {8, 19}, {9, 19}, {10, 19}};
const Blank blanks_3[] = {{1, 12}, {3, 19}, {4, 19}, {5, 19}, {7, 11}, {8, 11}, {9, 11}};

const StatusLayout layouts[EPISODE_COUNT] = {
    {13, "    LUMOS       SHIP PARTS  ", " RAYGUN   POGO    KEYCARDS  ", blanks_1,
     int(sizeof blanks_1 / sizeof blanks_1[0]), 12, 6},
    {12, "    LUMOS            PISTOL ", "   TARGETS SAVED      KEYS  ", blanks_2,
     int(sizeof blanks_2 / sizeof blanks_2[0]), 11, 9},
    {11, "    LUMOS            PISTOL ", " ANKH TIME      KEY CARDS   ", blanks_3,
     int(sizeof blanks_3 / sizeof blanks_3[0]), 10, 9},
};

// Prints a number so that its last digit lands on column end_col.
void print_right_aligned(uint16_t end_col, uint16_t row, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(value));
    print_at(0, uint16_t(end_col + 1 - std::strlen(text)), row, text);
}

void print_u16_at(uint16_t col, uint16_t row, uint16_t value) {
    text_cursor_to(col, row);
    print_u16(value);
}

uint16_t px(uint16_t row) { return uint16_t(8 * row); }

// The common frame and values; L and T are the first interior column and row.
void draw_common(int episode, uint16_t& L, uint16_t& T) {
    const StatusLayout& lay = layouts[episode];
    expand_window(28, lay.height);
    L = text_window.text_col;
    T = text_window.text_row;
    print_at(1, L, T, "    SCORE     EXTRA LUMO AT ");
    print_at(1, L, uint16_t(T + 2), lay.label_2);
    print_at(1, L, uint16_t(T + 6), lay.label_6);
    if (episode == EPISODE_1) print_at(1, L, uint16_t(T + 10), " CHARGE  ");
    for (int i = 0; i < lay.blank_count; ++i)
        print_at(1, uint16_t(L + lay.blanks[i].col), uint16_t(T + lay.blanks[i].row), " ");
    print_at(1, L, uint16_t(T + lay.last_row), "     PLEASE PRESS A KEY     ");

    print_right_aligned(uint16_t(L + 9), uint16_t(T + 1), game_state.score);
    print_right_aligned(uint16_t(L + 25), uint16_t(T + 1), game_state.life_base + EXTRA_LIFE_STEP);
    for (int k = 0; k < game_state.lives && k < lay.max_lives_icons; ++k)
        draw_sprite(uint16_t(L + 1 + 2 * k), px(uint16_t(T + 3)), uint16_t(SPRITE_HERO * 4));
}

// Waits for a key with a character, then lets the refreshes erase the window and puts the
// game clock back to where it was when the window opened.
void wait_and_close(uint32_t clock) {
    clear_keys();
    bios_key(BIOS_KEY_WAIT);
    invalidate_tiles();
    refresh_screen();
    refresh_screen();
    clear_keys();
    set_game_clock(clock);
}

} // namespace

void status_window_1() {
    const uint32_t clock = game_clock();
    clear_keys();
    uint16_t L, T;
    draw_common(EPISODE_1, L, T);
    const uint16_t part_row = uint16_t(px(uint16_t(T + 3)) + 4);
    // Behaviours 11 to 14 at their columns: the taken part's tile, or its outline.
    static const struct {
        int part, col;
        uint16_t taken, missing;
    } parts[4] = {{0, 16, 448, 321}, {1, 19, 449, 322}, {2, 22, 450, 323}, {3, 25, 451, 324}};
    for (const auto& p : parts)
        draw_tile(uint16_t(L + p.col), part_row, game_state.ship_parts[p.part] ? p.taken : p.missing);
    const uint16_t key_row = uint16_t(px(uint16_t(T + 7)) + 3);
    static const struct { int col, dy; } keys[4] = {{19, 0}, {23, 0}, {19, 18}, {23, 18}};
    for (int k = 0; k < 4; ++k)
        if (game_state.keys[k])
            draw_tile(uint16_t(L + keys[k].col), uint16_t(key_row + keys[k].dy), uint16_t(424 + k));
    draw_tile(uint16_t(L + 3), uint16_t(px(uint16_t(T + 7)) + 4), 414);
    print_u16_at(uint16_t(L + 3), uint16_t(T + 11), game_state.ammo);
    if (game_state.has_pogo) draw_tile(uint16_t(L + 11), uint16_t(px(uint16_t(T + 8)) + 4), 415);
    wait_and_close(clock);
}

void status_window_2() {
    const uint32_t clock = game_clock();
    clear_keys();
    uint16_t L, T;
    draw_common(EPISODE_2, L, T);
    draw_tile(uint16_t(L + 21), uint16_t(px(uint16_t(T + 3)) + 4), 414);
    print_u16_at(uint16_t(L + 24), uint16_t(T + 4), game_state.ammo);
    static const struct { int col, dy; } keys[4] = {{21, 0}, {25, 0}, {21, 16}, {25, 16}};
    for (int k = 0; k < 4; ++k)
        if (game_state.keys[k])
            draw_tile(uint16_t(L + keys[k].col), uint16_t(px(uint16_t(T + 7)) + keys[k].dy),
                      uint16_t(424 + k));
    static const struct {
        const char* name;
        int col, row;
    } targets[8] = {{"London", 0, 7}, {"Cairo", 0, 8}, {"Sydney", 0, 9},  {"New York", 0, 10},
                    {"Paris", 10, 7}, {"Rome", 10, 8}, {"Moscow", 10, 9}, {"Wash D.C.", 10, 10}};
    for (int i = 0; i < 8; ++i)
        if (game_state.targets_hit[i])
            print_at(0, uint16_t(L + targets[i].col), uint16_t(T + targets[i].row), targets[i].name);
    wait_and_close(clock);
}

void status_window_3() {
    const uint32_t clock = game_clock();
    clear_keys();
    uint16_t L, T;
    draw_common(EPISODE_3, L, T);
    draw_tile(uint16_t(L + 21), uint16_t(px(uint16_t(T + 3)) + 4), 216);
    print_u16_at(uint16_t(L + 24), uint16_t(T + 4), game_state.ammo);
    static const int key_cols[4] = {13, 17, 21, 25};
    for (int k = 0; k < 4; ++k)
        if (game_state.keys[k])
            draw_tile(uint16_t(L + key_cols[k]), uint16_t(px(uint16_t(T + 8)) - 4), uint16_t(217 + k));
    draw_tile(uint16_t(L + 3), uint16_t(px(uint16_t(T + 7)) + 4), 214);
    print_u16_at(uint16_t(L + 7), uint16_t(T + 8), uint16_t(player_state.invincible / ANKH_TICKS));
    wait_and_close(clock);
}
