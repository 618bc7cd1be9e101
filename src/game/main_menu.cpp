// The main menu, the function-key menu and the screens the menu opens.
#include <cstdio>

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "episode_data/binding.h"
#include "game/controls.h"
#include "game/later_screens.h"
#include "game/level.h"
#include "game/saved_games.h"
#include "game/text_viewer.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

namespace {

// The cursor is animated with glyphs 9, 10 and 11: main_menu adds a frame number of 0 to 2 to
// GLYPH_CURSOR. GLYPH_BLANK erases it.
constexpr uint16_t GLYPH_CURSOR = 9, GLYPH_BLANK = 32;
// SLIDE_STEPS is the height of a text row in pixels, so a full slide ends exactly on the
// neighbouring row.
constexpr int SLIDE_STEPS = 8, RELEASE_REFRESHES = 20, MENU_POLLS = 6;

// Indexed by the ITEM_ values below, so both lists must keep the same order. The three leading
// spaces leave room for the cursor, which stands one column in from menu_col.
const char* const menu_items[MENU_ITEMS] = {
    "   New Game\n",    "   Continue Game\n", "   Story\n",     "   About NX...\n",
    "   High Scores\n", "   Ordering Info\n", "   Previews!\n", "   Restart Demo\n",
};

enum {
    ITEM_NEW_GAME,
    ITEM_CONTINUE,
    ITEM_STORY,
    ITEM_ABOUT,
    ITEM_HIGH_SCORES,
    ITEM_ORDERING,
    ITEM_PREVIEWS,
    ITEM_RESTART_DEMO,
};

void put_glyph_at_pixel(uint16_t col, int y, uint16_t glyph) { draw_char(col, uint16_t(y), glyph); }

// The menu's "Continue Game": the slot's action when one is installed, otherwise the demo
// recorder in demo mode and the restore screen in normal play.
int continue_game() {
    // A result other than 0 makes main_menu return 1; 0 brings the menu back.
    if (episode_binding.continue_game_action) return episode_binding.continue_game_action();
    if (settings.compat_demomode) return record_demo();
    return restore_game();
}

// The about and high-score screens opened from the menu: shown until a button or a key (which
// stays waiting).
void info_screen(bool about) {
    if (about) {
        set_view(ABOUT_VIEW_X, ABOUT_VIEW_Y);
        show_about();
    } else {
        show_high_scores();
    }
    fade_in();
    // Drops keys typed during the fade, which would otherwise end the loop below at once.
    clear_keys();
    for (;;) {
        pace_frame();
        refresh_screen();
        // Has to come before the key test below: a handled function key ends in clear_keys, so it
        // does not also close this screen. Its window may have covered the text, hence the redraw.
        if (poll_menu_keys()) {
            if (about)
                show_about();
            else
                show_high_scores();
        }
        ControlState c;
        read_control(c, 1);
        if (c.button1 || c.button2 || bios_key(BIOS_KEY_PEEK)) return;
    }
}

// Slides the cursor one row up (step -1) or down (+1), a pixel per refresh.
void slide_cursor(int step, uint16_t glyph) {
    // text_row stays unchanged here; the caller sets it afterwards. From row 5 with step -1, y
    // runs from 39 down to 32. Each position is blanked after its refresh, the last one too, so
    // the caller must draw the cursor at its new place.
    const uint16_t col = text_window.text_col;
    const int y0 = text_window.text_row * 8;
    for (int s = 1; s <= SLIDE_STEPS; ++s) {
        const int y = y0 + step * s;
        put_glyph_at_pixel(col, y, glyph);
        wait_refresh(1);
        put_glyph_at_pixel(col, y, GLYPH_BLANK);
    }
}

// ch is the character half of a BIOS key, which is 0 for function and arrow keys. With the
// keyboard as control device only Enter (13) and Space (32) select; with another device any
// character does.
bool selecting_key(uint16_t ch) {
    if (!ch) return false;
    if (controls.control_device[1] == DEVICE_KEYBOARD) return ch == 13 || ch == 32;
    return true;
}

} // namespace

void draw_main_menu() {
    expand_window(18, 10);
    // Taken before printing moves the text position; main_menu works out each item's row from
    // menu_top.
    title.menu_col = text_window.text_col;
    title.menu_top = text_window.text_row;
    for (int i = 0; i < MENU_ITEMS; ++i) {
        if (i == ITEM_CONTINUE && settings.compat_demomode)
            print_string("   Record A Demo\n");
        else
            print_string(menu_items[i]);
    }
    print_string("\n");
    print_string("Use the ");
    const uint16_t device = controls.control_device[1];
    print_string(device == DEVICE_KEYBOARD ? "arrows" : device == DEVICE_MOUSE ? "mouse" : "joystick");
    // Leaves the text position on the first item, where main_menu draws its cursor.
    text_cursor_to(uint16_t(title.menu_col + 1), title.menu_top);
}

// Returns 1 when a game is to start and 0 for the demo. The other items, and a continue that
// returns 0, lead back to the top of the outer loop.
int main_menu() {
    for (;;) {
        // Step 1: the menu, faded in when coming from another view.
        const bool at_title = at_title_view();
        show_menu();
        if (!at_title) fade_in();
        clear_keys();
        title.menu_selection = 0;
        uint16_t frame = 0;
        // -1 means nothing is chosen yet, since 0 is already New Game.
        int chosen = -1;
        while (chosen < 0) {
            ControlState c{DIRECTION_NONE, 0, 0};
            // Only a direction ends the polling early, so it is answered within a refresh. An idle
            // pass takes 6 refreshes here and 7 below, so the cursor changes its glyph every 13.
            for (int k = 0; k < MENU_POLLS; ++k) {
                wait_refresh(1);
                read_control(c, 1);
                if (c.direction != DIRECTION_NONE) break;
            }
            draw_char(text_window.text_col, uint16_t(text_window.text_row * 8),
                      uint16_t(GLYPH_CURSOR + frame));
            frame = uint16_t((frame + 1) % 3);
            const uint16_t glyph = uint16_t(GLYPH_CURSOR + frame);
            int16_t& sel = title.menu_selection;
            if (c.direction == 0 || c.direction == 4) {
                const bool up = c.direction == 0;
                // At either end the cursor jumps to the other one without a slide: up from item 0
                // gives item 7.
                if (sel == (up ? 0 : MENU_ITEMS - 1)) {
                    draw_char(text_window.text_col, uint16_t(text_window.text_row * 8), GLYPH_BLANK);
                    sel = int16_t(up ? MENU_ITEMS - 1 : 0);
                } else {
                    sel = int16_t(sel + (up ? -1 : 1));
                    draw_char(text_window.text_col, uint16_t(text_window.text_row * 8), GLYPH_BLANK);
                    slide_cursor(up ? -1 : 1, glyph);
                }
                text_window.text_row = uint16_t(title.menu_top + sel);
                draw_char(text_window.text_col, uint16_t(text_window.text_row * 8), glyph);
                // A tap moves one item; a direction still held after 20 refreshes moves on to the
                // next.
                for (int k = 0; k < RELEASE_REFRESHES; ++k) {
                    ControlState held;
                    read_control(held, 1);
                    if (held.direction == DIRECTION_NONE) break;
                    wait_refresh(1);
                }
                clear_keys();
            } else {
                wait_refresh(7);
            }
            // Step 4: keys.
            bool select = false;
            const uint16_t key = bios_key(BIOS_KEY_PEEK);
            if (key) select = selecting_key(uint16_t(key & 0xFF));
            if (poll_menu_keys()) {
                show_menu();
                // sel outlives the redraw, so the cursor's row is rebuilt from it.
                text_window.text_row = uint16_t(title.menu_top + sel);
            }
            if (c.button1 || c.button2 || select) chosen = sel;
        }
        // Keeps the selecting key from reaching the screen about to open.
        clear_keys();
        wait_refresh(8);
        switch (chosen) {
        case ITEM_NEW_GAME:
            return 1;
        case ITEM_CONTINUE:
            if (continue_game()) return 1;
            break;
        case ITEM_STORY:
            // Does its own fades, so none are added here.
            story_screen();
            break;
        case ITEM_ABOUT:
        case ITEM_HIGH_SCORES:
            fade_out();
            info_screen(chosen == ITEM_ABOUT);
            fade_out();
            break;
        case ITEM_ORDERING:
            fade_out();
            if (episode_binding.ep_order_screen) episode_binding.ep_order_screen(0);
            fade_out();
            break;
        case ITEM_PREVIEWS:
            fade_out();
            previews_screen();
            fade_out();
            break;
        default:
            fade_out();
            return 0;
        }
    }
}

int poll_menu_keys() {
    bios_key(BIOS_KEY_PEEK);
    // Put back after the screen closes, so time spent in it does not count as game time.
    const uint32_t clock = game_clock();
    // Bit 7 marks a key release in PC scan codes; masking it lets 0xBB match F1 as 0x3B does.
    switch (input.last_key & 0x7F) {
    case SCAN_F1:
        sound_pause();
        clear_keys();
        help_screen();
        break;
    case SCAN_F2: {
        sound_pause();
        clear_keys();
        expand_window(13, 1);
        print_string("Sound (Y/N)?");
        // Any answer but Y or N leaves the sound setting as it was.
        const int ch = to_upper(wait_key_blink() & 0xFF);
        if (ch == 'N') sound_set_enabled(false);
        if (ch == 'Y') sound_set_enabled(true);
        break;
    }
    case SCAN_F3:
        sound_pause();
        clear_keys();
        keyboard_setup();
        break;
    case SCAN_F4:
        sound_pause();
        clear_keys();
        joystick_setup(1);
        break;
    case SCAN_F5:
        sound_pause();
        save_game_screen();
        break;
    case SCAN_ESC:
        sound_pause();
        quit_prompt();
        break;
    default:
        // Nothing was paused or cleared, so a waiting key is still there for the caller.
        return 0;
    }
    set_game_clock(clock);
    clear_keys();
    sound_resume();
    // The screen may have drawn over the playfield, so its tiles must be drawn again. The result 1
    // tells callers to restore what they show themselves.
    invalidate_tiles();
    return 1;
}

void story_screen() {
    fade_out();
    set_view(STORY_VIEW_X, STORY_VIEW_Y);
    invalidate_tiles();
    // The new view is drawn while the screen is still dark, then faded in.
    refresh_screen();
    fade_in();
    text_viewer(title.story_text, title.story_size, 0, 16);
    fade_out();
}

void previews_screen() {
    if (startup.episode == EPISODE_1) {
        char name[16];
        std::snprintf(name, sizeof name, "PREVIEW2.%s", episode_binding.data_ext);
        show_picture_file(name);
        fade_in();
        wait_refresh(300);
        fade_out();
        std::snprintf(name, sizeof name, "PREVIEW3.%s", episode_binding.data_ext);
        show_picture_file(name);
        fade_in();
        // Replaces the level map and the limits in level_state while the second picture is still
        // showing. A missing file leaves the map as it was.
        load_level(90);
        wait_refresh(300);
        text_viewer(title.previews_text, title.previews_size, 0, 22);
        return;
    }
    // Draws the text while the screen is dark; the viewer proper starts after the fade.
    draw_text_viewer(title.previews_text, title.previews_size, 0, 22);
    fade_in();
    text_viewer(title.previews_text, title.previews_size, 0, 22);
    playfield.scroll_x = HIGH_SCORE_VIEW_X;
}

void help_screen() {
    const SavedView view = save_view();
    // Clears the part of a tile in each coordinate, so the viewer starts on a tile boundary: 10000
    // becomes 8192. The exact view, which may lie between tiles during a level, is restored
    // afterwards.
    set_view(view.x & ~0xFFF, view.y & ~0xFFF);
    text_viewer(title.help_text, title.help_size, 1, 20);
    restore_view(view);
}
