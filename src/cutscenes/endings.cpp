// What the endings and the dialogue share: the window and typing operations, the flash, the
// noted steps and the common closing with the end text.
#include "cutscenes/endings.h"

#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/playfield.h"
#include "cutscenes/scene_steps.h"
#include "episode_data/binding.h"
#include "episode_data/level_map.h"
#include "game/level.h"
#include "game/player.h"
#include "game/text_viewer.h"
#include "game/text_window.h"
#include "game/title_loop.h"
#include "pc/input.h"
#include "pc/speaker.h"
#include "pc/timing.h"
#include "startup/episodes.h"
#include "startup/settings.h"

// The one piece of state kept here. Each scene operation reports to its observer first and then
// calls the routine that does the work, so an observer sees the game as it was before the step.
EndingsState endings;

void endings_reset() { endings = EndingsState{}; }

namespace {

enum { SOUND_FLASH = 25, SOUND_END_TEXT = 41, SOUND_END_TEXT_3 = 44 };
// The still drawing and the viewer in closing both take these bounds, so the viewer opens over the
// area already drawn.
enum { END_TEXT_TOP = 0, END_TEXT_BOTTOM = 22 };

// A space, Escape or a held joystick button asks to skip (a peek: the key stays pending).
bool skip_requested() {
    // Zero means no key is waiting. Because the key stays pending, callers clear the keys once
    // they act on it, or the next test would skip again.
    const uint16_t k = bios_key(BIOS_KEY_PEEK);
    const uint8_t ch = uint8_t(k & 0xFF);
    return (k && (ch == 32 || ch == 27)) || joy_button_pressed();
}

// A null palette leaves the current colours as they are.
void set_palette_if_bound(const uint8_t* p) {
    if (p) set_palette(p);
}

} // namespace

void erase_last_window() {
    scene::note("erase");
    const TextWindowState& w = text_window;
    fill_chars(w.window_left, w.window_top, w.window_right, w.window_bottom, 0);
}

void blank_last_window() {
    scene::note("blank");
    const TextWindowState& w = text_window;
    fill_chars(w.window_left, w.window_top, w.window_right, w.window_bottom, 32);
}

void window_low(uint16_t width, uint16_t height) {
    const uint16_t left = uint16_t(text_window.window_center_x - width / 2);
    // The frame adds one cell on each side: height 5 gives top 20 - 2 = 18 and bottom 18 + 5 + 1 =
    // 24, seven rows with five inside.
    const uint16_t top = uint16_t(20 - height / 2);
    scene::window(left, top, uint16_t(left + width + 1), uint16_t(top + height + 1));
}

void window_lower(uint16_t width, uint16_t height) {
    const uint16_t left = uint16_t(text_window.window_center_x - width / 2);
    // Height 4 gives top 18 - 2 = 16 and bottom 21.
    const uint16_t top = uint16_t(18 - height / 2);
    scene::window(left, top, uint16_t(left + width + 1), uint16_t(top + height + 1));
}

void type_text(const char* text) {
    for (const char* p = text; *p; ++p) {
        // print_string takes a terminated string, so each character gets its own. A line break
        // goes the same way and costs the same six refreshes.
        const char one[2] = {*p, 0};
        print_string(one);
        wait_refresh(6);
    }
}

bool type_text_skippable(const char* text) {
    for (const char* p = text; *p; ++p) {
        const char one[2] = {*p, 0};
        print_string(one);
        wait_refresh(6);
        // Tested after the character is shown, so at least one appears even when a key was already
        // pending; an empty text returns false untested.
        if (skip_requested()) {
            clear_keys();
            return true;
        }
    }
    return false;
}

bool wait_skippable(int n) {
    for (int i = 0; i < n; ++i) {
        wait_refresh(1);
        if (skip_requested()) {
            clear_keys();
            // Marks jump and pogo as already held, so the button that skipped does not count as a
            // new press.
            player_state.prev_jump = 1;
            player_state.prev_pogo = 1;
            return true;
        }
    }
    return false;
}

void flash() {
    scene::note("flash");
    set_palette_if_bound(episode_binding.flash_palette);
    sound_play(SOUND_FLASH);
    // Holds the flash palette until the sound ends; the two refreshes after it lengthen the flash
    // a little.
    sound_wait();
    wait_refresh(2);
    set_palette_if_bound(episode_binding.fade_palette[3]);
}

namespace scene {

void note(const char* op, int32_t a, int32_t b, int32_t c, int32_t d, const char* text) {
    // The step is a temporary, so an observer that keeps it must copy it.
    if (endings.step_observer) endings.step_observer(SceneStep{op, a, b, c, d, text});
}

void window(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom) {
    note("window", left, top, right, bottom);
    draw_window(left, top, right, bottom);
}

bool lines(Printer printer, const char* text) {
    // Lines are the non-empty pieces between line breaks (a text may start on the next row).
    int count = 0;
    // The count goes only to the observer. A leading, doubled or closing line break adds nothing:
    // "Home, at\nlast!\n" counts 2.
    for (const char* p = text; *p; ++p)
        if (*p != '\n' && (p == text || p[-1] == '\n')) ++count;
    note("lines", count, printer, 0, 0, text);
    switch (printer) {
    case PRINT_SLOWLY:
        print_slowly(text);
        return false;
    case TYPE_TEXT:
        type_text(text);
        return false;
    case PRINT_AT_ONCE:
        print_string(text);
        return false;
    case TYPE_SKIPPABLE:
        return type_text_skippable(text);
    }
    return false;
}

void wait(int16_t refreshes) {
    note("wait", refreshes);
    wait_refresh(refreshes);
}

void sound(int number) {
    note("sound", number);
    sound_play(number);
}

// The leading :: is needed in the wrappers that share a name with the routine they call; without
// it they would call themselves endlessly.
void sound_wait() {
    note("sound_wait");
    ::sound_wait();
}

void fade_in() {
    note("fade_in");
    ::fade_in();
}

void fade_out() {
    note("fade_out");
    ::fade_out();
}

void picture(const char* name) {
    note("picture", 0, 0, 0, 0, name);
    show_picture_file(name);
}

void bitmap(uint16_t col, uint16_t y, uint16_t number) {
    note("bitmap", col, y, number);
    draw_bitmap(col, y, number);
}

void level(uint16_t number) {
    note("level", number);
    load_level(number);
}

void scroll(int32_t x, int32_t y) {
    note("scroll", x, y);
    set_view(x, y);
}

// Clears the low 12 bits, rounding down to a multiple of 16 pixels at 256 units each: 0x12345
// becomes 0x12000.
void align_scroll_x() { scroll(playfield.scroll_x & ~int32_t(0xFFF), playfield.scroll_y); }

void frame() {
    note("frame");
    pace_frame();
}

void sprite(int32_t x, int32_t y, uint16_t number) {
    note("sprite", x, y, number);
    place_sprite(x, y, number);
}

void refresh() {
    note("refresh");
    refresh_screen();
}

void invalidate() {
    note("invalidate");
    invalidate_tiles();
}

void set_tile(int32_t col, int32_t row, uint16_t tile) {
    note("tile", col, row, tile);
    set_tile_at(col, row, tile);
}

void clear_keys() {
    note("clear_keys");
    ::clear_keys();
}

void wait_key_blink() {
    note("wait_key_blink");
    ::wait_key_blink();
}

void closing() {
    align_scroll_x();
    if (startup.episode != EPISODE_1) invalidate();
    refresh();
    refresh();
    const uint8_t* text = title.end_text;
    const size_t size = title.end_size;
    if (startup.episode == EPISODE_1) {
        sound(SOUND_END_TEXT);
    } else {
        note("draw_text_viewer", END_TEXT_TOP, END_TEXT_BOTTOM);
        // Without an end text the drawing and the viewer are left out, but the steps are still
        // noted and the sounds still play.
        if (text) draw_text_viewer(text, size, END_TEXT_TOP, END_TEXT_BOTTOM);
        sound(SOUND_END_TEXT);
        sound_wait();
        // Not waited for, so the viewer opens while this sound is playing.
        if (startup.episode == EPISODE_3) sound(SOUND_END_TEXT_3);
    }
    note("text_viewer", END_TEXT_TOP, END_TEXT_BOTTOM);
    if (text) text_viewer(text, size, END_TEXT_TOP, END_TEXT_BOTTOM);
}

} // namespace scene
