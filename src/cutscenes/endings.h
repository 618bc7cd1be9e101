// The episodes' endings, scripted films over levels 80 and 81 with sprites, framed text windows
// typed a character at a time, fades, flashes, bitmaps, sounds and the finale picture, each
// closing with the end text in the text viewer; and episode 3's dialogue at the start of its
// last level.
#pragma once
#include <cstdint>

// The routines behind ep_ending: each returns when the end text's viewer is left (episode 2's
// also when Escape cuts its flight short).
void ep_ending_1();
void ep_ending_2();
void ep_ending_3();
// Episode 3's dialogue at the start of level 16 (the level loop's story screen): nine panels,
// ended early by a space, Escape or a joystick button.
void ep3_level16_story();

// One step of a scene as it is taken, for observers: the operation's name, its numbers, and for
// text the string printed.
struct SceneStep {
    const char* op;
    int32_t a, b, c, d;
    const char* text;
};

struct EndingsState {
    // Called before every step the scenes take (windows, lines, waits, sounds, fades, pictures,
    // bitmaps, sprites, level loads and map changes); null: nobody watches.
    void (*step_observer)(const SceneStep& step) = nullptr;
};
extern EndingsState endings;
// No observer, as at program start.
void endings_reset();

// The operations the scenes share.
// Glyph 0 into every cell of the last window, its frame included.
void erase_last_window();
// Blanks every cell of the last window, its frame included.
void blank_last_window();
// Windows of width x height interior cells centred on window_center_x, around row 20 or row 18.
void window_low(uint16_t width, uint16_t height);
void window_lower(uint16_t width, uint16_t height);
// One character at a time, 6 refreshes apart.
void type_text(const char* text);
// As type_text, but a space, Escape or a held joystick button stops it (the keys cleared):
// true when it was stopped, false when the whole text was typed.
bool type_text_skippable(const char* text);
// n refreshes with the same test after each; a skip also keeps the held button from acting in
// the level.
bool wait_skippable(int n);
// Episode 3's flash: the flash palette, sound 25, then full brightness again.
void flash();
