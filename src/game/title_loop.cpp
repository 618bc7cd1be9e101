// The title cycle, the opening credits, the fades and the title-level screens.
#include "game/title_loop.h"

#include <cstdio>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/later_screens.h"
#include "game/level.h"
#include "game/text_viewer.h"
#include "game/text_window.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

// Runs the title sequence: the opening if title.show_opening is set, then a timed round of title,
// about, high score and ordering screens or, in demo mode, the title and the demos, until a key or
// button leads to the menu. The title, about and high score screens are drawn by setting
// playfield.frame_hook, refreshing twice and removing the hook. fade_out leaves palette 0 in
// force, so a fade_in has to follow once the next screen is drawn. title carries the logo's row,
// the current screen and the opening's flags between the functions.
TitleState title;

namespace {

constexpr int OPENING_FRAMES = 300, LOGO_FRAME = 31;
constexpr int16_t LOGO_START_Y = 200, LOGO_TOP_Y = 55;

// The maker's message of the about screen: eleven 40-byte lines, a blank row after the fourth
// and the eighth.
const char about_lines[11][40] = {
    "Brambleby Lumo plays the three",
    "episodes of Lumo on the computer",
    "you have today, from the files of",
    "your own copy of the game.",
    "Every part of this program was",
    "written anew: the screens, the",
    "sounds and the creatures follow",
    "the game as closely as it can.",
    "Thank you for playing, and have",
    "fun on the way through the three",
    "worlds of the trilogy!",
};

bool is_episode_3() { return startup.episode == EPISODE_3; }

void fade_to(int k) {
    // A palette the episode does not bind is skipped, and the one in force stays.
    if (episode_binding.fade_palette[k]) set_palette(episode_binding.fade_palette[k]);
}

void draw_title() {
    draw_bitmap(8, 1, 0);
    draw_bitmap(16, 182, is_episode_3() ? 19 : 16);
}

// draw_credits draws the same bitmap at the same place, so the logo stays put when the hook
// changes from one to the other.
void draw_logo() { draw_bitmap(16, uint16_t(title.logo_y), is_episode_3() ? 9 : 10); }

void draw_credits() {
    const bool e3 = is_episode_3();
    const int16_t y = title.logo_y;
    draw_bitmap(22, uint16_t(y - 10), e3 ? 7 : 8);
    draw_bitmap(16, uint16_t(y), e3 ? 9 : 10);
    draw_bitmap(18, uint16_t(y + 32), e3 ? 8 : 9);
    draw_bitmap(21, 99, e3 ? 11 : 15);
    draw_bitmap(19, 114, e3 ? 13 : 17);
    draw_bitmap(19, 159, e3 ? 12 : 16);
}

void draw_about() {
    draw_bitmap(17, 23, 1);
    // Sets the margin as well as the cursor, so the line breaks below return to column 7. The text
    // takes rows 9 to 12, 14 to 17 and 19 to 21. Starting from a fixed cell makes both refreshes
    // draw the same picture.
    start_text_at(7, 9);
    for (int i = 0; i < 11; ++i) {
        print_highlighted(about_lines[i]);
        print_highlighted(i == 3 || i == 7 ? "\n\n" : "\n");
    }
}

void high_score_drawer() {
    if (episode_binding.ep_high_score_hook) episode_binding.ep_high_score_hook();
}

// The peek does not take the key, so it is still pending afterwards until clear_keys or a waiting
// bios_key removes it.
bool pressed(const ControlState& c) { return c.button1 || c.button2 || bios_key(BIOS_KEY_PEEK); }

void redraw_cycle_screen() {
    if (title.screen_index == TITLE_SCREEN_ABOUT)
        show_about();
    else if (title.screen_index == TITLE_SCREEN_HIGH_SCORES)
        show_high_scores();
    else
        show_title();
}

// Title loop step 6, the demos: true when the player left them for the menu.
bool play_demos() {
    for (int n = 0; n <= 9; ++n) {
        // A number whose play_demo returns false is passed over without looking at abort_game.
        // After a demo that ran, an abort_game of 1 ends the series.
        if (!play_demo(n)) continue;
        if (controls.abort_game == 1) break;
    }
    fade_out();
    // Goes back to level 90, the one title_loop uses behind its screens, and to the title view
    // before the picture is faded in.
    load_level(90);
    pace_frame();
    refresh_screen();
    set_view(TITLE_VIEW_X, TITLE_VIEW_Y);
    invalidate_tiles();
    show_title();
    fade_in();
    return controls.abort_game == 1;
}

} // namespace

void title_reset() { title = TitleState{}; }

// Sets palettes 0, 1 and 3, eight refreshes apart. Palette 2 is used on the way out but not here.
void fade_in() {
    wait_refresh(1);
    fade_to(0);
    wait_refresh(8);
    fade_to(1);
    wait_refresh(8);
    fade_to(3);
}

void fade_out() {
    wait_refresh(1);
    fade_to(3);
    wait_refresh(8);
    fade_to(2);
    wait_refresh(8);
    fade_to(1);
    wait_refresh(8);
    fade_to(0);
}

bool at_title_view() { return playfield.scroll_x == TITLE_VIEW_X && playfield.scroll_y == TITLE_VIEW_Y; }

void show_title() {
    playfield.frame_hook = draw_title;
    pace_frame();
    refresh_screen();
    refresh_screen();
    playfield.frame_hook = nullptr;
    // Drops presses made while the screen was being set up, so they do not count as a wish for the
    // menu.
    clear_keys();
}

void show_menu() {
    set_view(TITLE_VIEW_X, TITLE_VIEW_Y);
    invalidate_tiles();
    show_title();
    // The menu is drawn over the title, so show_title has to come first.
    playfield.frame_hook = draw_main_menu;
    refresh_screen();
    playfield.frame_hook = nullptr;
}

// Unlike show_high_scores this does not set the view; the caller has to do so beforehand.
void show_about() {
    playfield.frame_hook = draw_about;
    invalidate_tiles();
    pace_frame();
    refresh_screen();
    refresh_screen();
    playfield.frame_hook = nullptr;
    clear_keys();
}

void show_high_scores() {
    set_view(HIGH_SCORE_VIEW_X, HIGH_SCORE_VIEW_Y);
    invalidate_tiles();
    pace_frame();
    playfield.frame_hook = high_score_drawer;
    refresh_screen();
    refresh_screen();
    playfield.frame_hook = nullptr;
}

void opening_credits() {
    clear_keys();
    int16_t y = LOGO_START_Y;
    int stage = 0;
    for (int it = 1; it <= OPENING_FRAMES; ++it) {
        pace_frame();
        title.logo_y = y;
        refresh_screen();
        if (stage == 0 && it == LOGO_FRAME) {
            playfield.frame_hook = draw_logo;
            stage = 1;
        } else if (stage == 1) {
            // The logo moves one pixel per frame from frame 32 on: 145 steps take it from 200 to
            // 55 at frame 176. Frame 177 changes the hook, so the credits are drawn from frame 178
            // to frame 300.
            if (y > LOGO_TOP_Y) {
                --y;
            } else {
                playfield.frame_hook = draw_credits;
                stage = 2;
            }
        }
        ControlState c;
        read_control(c, 1);
        if (pressed(c)) {
            // title_loop still fades out and shows the title; the flag then sends it to the menu
            // at the end of its first pass, without a new press.
            title.opening_skipped = 1;
            break;
        }
    }
    playfield.frame_hook = nullptr;
}

// The outer loop runs one title cycle and one visit to the menu. It ends when main_menu returns
// nonzero, with the screen faded out; a zero starts the cycle again. The game state is reset once,
// before the first cycle.
void title_loop() {
    reset_game_state();
    for (;;) {
        // The start of the cycle.
        playfield.tile_anim_shift = 3;
        playfield.shown_page = 0;
        invalidate_tiles();
        load_level(90);
        if (title.show_opening) {
            load_level(90);
            set_view(OPENING_VIEW_X, OPENING_VIEW_Y);
            invalidate_tiles();
            pace_frame();
            refresh_screen();
            fade_in();
            opening_credits();
            fade_out();
            // Later cycles start at the title, without the opening.
            title.show_opening = 0;
        }
        const bool demos = settings.compat_demomode;
        int32_t timer = demos ? TITLE_DEMO_TICKS : TITLE_CYCLE_TICKS;
        set_view(TITLE_VIEW_X, TITLE_VIEW_Y);
        invalidate_tiles();
        pace_frame();
        show_title();
        fade_in();
        clear_keys();
        title.screen_index = TITLE_SCREEN_TITLE;

        bool to_menu = false;
        while (!to_menu) {
            ControlState c;
            read_control(c, 1);
            pace_frame();
            refresh_screen();
            if (demos) {
                // In demo mode the title is the one screen shown in this loop, so there is no
                // other to redraw.
                if (poll_menu_keys()) show_title();
                // The timer counts ticks, not frames, so slow frames do not lengthen the time a
                // screen stays.
                timer -= playfield.frame_ticks;
                if (timer <= 0) {
                    if (play_demos()) {
                        to_menu = true;
                        continue;
                    }
                    timer = TITLE_DEMO_TICKS;
                    title.screen_index = TITLE_SCREEN_TITLE;
                }
            } else {
                if (poll_menu_keys()) redraw_cycle_screen();
                timer -= playfield.frame_ticks;
                if (timer <= 0) {
                    fade_out();
                    if (title.screen_index == TITLE_SCREEN_TITLE) {
                        set_view(ABOUT_VIEW_X, ABOUT_VIEW_Y);
                        show_about();
                        title.screen_index = TITLE_SCREEN_ABOUT;
                    } else if (title.screen_index == TITLE_SCREEN_ABOUT) {
                        show_high_scores();
                        title.screen_index = TITLE_SCREEN_HIGH_SCORES;
                    } else {
                        title.screen_index = TITLE_SCREEN_ORDERING;
                        // The ordering screen gets no timer: once the hook returns, a press leads
                        // to the menu, and otherwise the title follows in the same pass.
                        if (episode_binding.ep_order_screen) episode_binding.ep_order_screen(1);
                        read_control(c, 1);
                        if (pressed(c)) {
                            to_menu = true;
                            continue;
                        }
                        fade_out();
                        set_view(TITLE_VIEW_X, TITLE_VIEW_Y);
                        invalidate_tiles();
                        show_title();
                        title.screen_index = TITLE_SCREEN_TITLE;
                    }
                    pace_frame();
                    refresh_screen();
                    // Ends the fade_out made before the change; it has to come after the refresh,
                    // when the new screen is already drawn.
                    fade_in();
                    timer = TITLE_CYCLE_TICKS;
                }
            }
            if (bios_key(BIOS_KEY_PEEK) || c.button1 || c.button2 || title.opening_skipped) to_menu = true;
        }

        // Leave for the menu.
        title.opening_skipped = 0;
        // Leaving from the title view needs no fade; from another view the screen is faded out
        // before the menu takes over.
        if (!at_title_view()) fade_out();
        if (main_menu()) {
            clear_keys();
            fade_out();
            return;
        }
    }
}
