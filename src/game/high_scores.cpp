// The high-score table: its file, and the high-score screen drawn in each episode's style.
#include "game/high_scores.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "episode_data/level_map.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/later_screens.h"
#include "game/level.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/bytes.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/settings.h"

// Holds the running episode's high-score table in memory, reads and writes its file, draws it and
// enters a finished game into it. load_high_scores fills the table, which the drawers and
// end_of_game then share. end_of_game asks for the score's place; if there is one, enter_name
// makes room, fills the entry and saves, and in either case the title level is loaded and the
// table shown. An entry keeps the ship parts in another order than the game state does, so code
// that moves them between the two must convert.
HighScoreState high_score_state;

void high_score_state_reset() { high_score_state = HighScoreState{}; }

// A missing file is created at once from the defaults, while an unreadable one only sets a flag
// that stops later saves. The flag is cleared before each read, so a later successful load allows
// saving again.
void load_high_scores() {
    char name[32];
    scores_file_name(episode_binding.data_ext, name, sizeof name);
    high_score_state.file_unreadable = false;
    std::vector<uint8_t> data;
    switch (read_user_file(name, SCORES_SIZE, data)) {
    case UserFileRead::MISSING:
        high_score_state.high_scores = default_high_scores();
        save_high_scores();
        return;
    case UserFileRead::UNREADABLE:
        // It still holds the player's table: the defaults are shown, and the file is never
        // written over.
        high_score_state.file_unreadable = true;
        host_log(LOG_WARNING, "Couldn't read the high-score file %s: %s; it will be left as it is.\n", name,
                 std::strerror(errno));
        high_score_state.high_scores = default_high_scores();
        return;
    case UserFileRead::READ:
        break;
    }
    // A short file is read as far as it goes; the rest of the table keeps what it held.
    const size_t used = read_scores(data.data(), data.size(), high_score_state.high_scores);
    if (used < SCORES_SIZE)
        host_log(LOG_WARNING, "The high-score file %s is short (%zu of %d bytes)\n", name, data.size(),
                 int(SCORES_SIZE));
}

// With an unreadable file the table lives in memory only; writing here would replace the player's
// scores with the defaults and whatever was added to them.
void save_high_scores() {
    if (high_score_state.file_unreadable) return;
    char name[32];
    scores_file_name(episode_binding.data_ext, name, sizeof name);
    const std::vector<uint8_t> data = write_scores(high_score_state.high_scores);
    if (write_user_file(name, data.data(), data.size()) == UserFileWrite::FAILED)
        host_log(LOG_WARNING, "Could not write the high-score file %s\n", name);
}

namespace {

// Where one episode's table goes: name_col is the first column of the names, score_last_col the
// column of a score's last digit.
struct DrawerStyle {
    uint16_t bitmaps[4][3]; // number, column, pixel row; number 0 ends the list
    uint16_t name_col;
    uint16_t score_last_col;
};

// The first two styles leave room right of the scores for the ship parts or the targets; the third
// has no such column and sets names and scores five columns further right.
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
        // Right-aligns the score: five digits with last column 28 start at column 24.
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
        // One map row for every two text rows keeps tiles and text in step: entry 3 is printed on
        // text row 14 and its parts go to map row ty + 7.
        const int32_t row = ty + 4 + i;
        // Picks one of four neighbouring tiles by row, so entry 5 shows its first part with tile
        // 222.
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

namespace {

// Indexed by the place that high_score_place returns, 0 being the best.
const char* const place_names[HIGH_SCORE_ENTRIES] = {"first", "second", "third", "fourth",
                                                     "fifth", "sixth",  "last"};

// Counted in screen refreshes, whereas the high-score screen's limit below is in game-clock ticks.
constexpr int GAME_OVER_REFRESHES = 360;
constexpr int32_t HIGH_SCORE_SHOW_TICKS = 2400;

// Reads the controls afresh at each call, so it can be polled in a loop.
bool button_down() {
    ControlState c;
    read_control(c, 1);
    return c.button1 || c.button2;
}

// The congratulations window's text and the name entry into the new entry at place.
void enter_name(int place, uint16_t left, uint16_t top) {
    char line[16];
    start_text_at(uint16_t(left + 1), uint16_t(top + 4));
    print_string("         SCORE:");
    std::snprintf(line, sizeof line, "%d", int(game_state.score));
    print_string(line);
    if (startup.episode == EPISODE_1) {
        text_window.text_col = uint16_t(left + 12);
        // The row in pixels: the text row times 8, plus 12; with top at 5 this gives 84.
        const uint16_t y = uint16_t(8 * (top + 4) + 12);
        // The game's flags are those of behaviours 11 to 14 in turn.
        for (int k = 0; k < 4; ++k)
            if (game_state.ship_parts[k]) draw_tile(uint16_t(left + 12 + 2 * k), y, uint16_t(448 + k));
    } else if (startup.episode == EPISODE_2) {
        // Counts the targets that are set, whatever their nonzero value, to choose between none,
        // singular and plural.
        unsigned n = 0;
        for (int16_t t : game_state.targets_hit)
            n += t != 0;
        text_cursor_to(uint16_t(left + 7), uint16_t(top + 6));
        print_string("You saved ");
        if (n == 0) {
            print_string("no cities!");
        } else {
            std::snprintf(line, sizeof line, "%u", n);
            print_string(line);
            print_string(n == 1 ? " city!" : " cities!");
        }
    }
    text_cursor_to(uint16_t(left + 1), uint16_t(top + 8));
    print_string("       CONGRATULATIONS!\n");
    print_string("     You got ");
    print_string(place_names[place]);
    print_string(" place!\n\n\nEnter your name:");

    HighScoreTable& t = high_score_state.high_scores;
    // Room must be made before the entry is written, or the score now at this place would be lost.
    // place has to be a valid index, which the caller ensures by coming here only when it is not
    // negative.
    make_high_score_room(t, place);
    HighScoreEntry& e = t.entries[place];
    clear_keys();
    input_line(e.name, HIGH_SCORE_NAME_LENGTH); // Esc keeps what was typed
    // Ends the name at its full length, whatever the input left in the last byte.
    e.name[HIGH_SCORE_NAME_LENGTH] = 0;
    e.score = game_state.score;
    // The entry's slots hold behaviours 11, 12, 14, 13; the game's flags 11 to 14.
    static const int slot_part[4] = {0, 1, 3, 2};
    // Slot 2 takes flag 3 and slot 3 takes flag 2; high_score_drawer_1 undoes the swap by drawing
    // slot 3 before slot 2.
    for (int i = 0; i < 4; ++i)
        e.parts[i] = uint16_t(game_state.ship_parts[slot_part[i]]);
    uint16_t targets = 0;
    for (int16_t v : game_state.targets_hit)
        targets = uint16_t(targets + uint16_t(v));
    e.targets = targets;
    e.reserved = game_state.game_state_reserved;
    save_high_scores();
}

} // namespace

// A negative place means the score did not make the table: then only the picture is shown, for a
// limited time, and the table stays as it was.
void end_of_game() {
    const int place = high_score_place(high_score_state.high_scores, game_state.score);
    // Clears the low 12 bits, which rounds the view down to a whole tile: 0x5A34 becomes 0x5000.
    set_view(playfield.scroll_x & ~int32_t(0xFFF), playfield.scroll_y & ~int32_t(0xFFF));
    invalidate_tiles();
    pace_frame();
    refresh_screen();
    // Episode 3 has its picture under number 6, which the other two episodes' styles use for their
    // table.
    const uint16_t bitmap = startup.episode == EPISODE_3 ? 6 : 7;
    uint16_t left = 0, top = 0;
    if (place < 0) {
        draw_bitmap(16, 80, bitmap);
    } else {
        expand_window(32, 13);
        left = uint16_t(text_window.window_left + 1);
        top = uint16_t(text_window.window_top + 1);
        // The column is in characters but the row in pixels, hence the factor 8.
        draw_bitmap(uint16_t(left + 9), uint16_t(8 * top), bitmap);
    }
    sound_play(16);
    if (place >= 0) enter_name(place, left, top);
    // Waits until the buttons are let go, so that one still held from play or name entry does not
    // skip the screens that follow.
    while (button_down())
        busy_wait_step();
    clear_keys();
    if (place < 0)
        for (int i = 0; i < GAME_OVER_REFRESHES; ++i) {
            // The key is only peeked at and stays in the buffer; the clear_keys after the fade
            // removes it, or it would end the high-score screen too.
            if (button_down() || bios_key(BIOS_KEY_PEEK)) break;
            wait_refresh(1);
        }
    fade_out();
    clear_keys();
    // Must come before show_high_scores: episode 1's drawer writes the ship parts into the loaded
    // map, and loading the level afterwards would wipe them out.
    load_level(90);
    show_high_scores();
    fade_in();
    // Cleared before the menu keys are polled, because saving is allowed only while the world map
    // runs.
    game_state.on_world_map = 0;
    int32_t timer = HIGH_SCORE_SHOW_TICKS;
    for (;;) {
        pace_frame();
        refresh_screen();
        ControlState c;
        read_control(c, 1);
        // A nonzero result means the table has to be drawn again.
        if (poll_menu_keys()) show_high_scores();
        // Subtracts the ticks the frame took, so the display time does not depend on the frame
        // rate: at 10 ticks a frame it lasts 240 frames.
        timer -= playfield.frame_ticks;
        if (c.button1 || c.button2 || bios_key(BIOS_KEY_PEEK) || timer <= 0) break;
    }
    fade_out();
}
