// The steps the endings and the dialogue are made of: each tells the observer of
// endings.step_observer what it does, then does it through the game's own operation.
#pragma once
#include <cstdint>

namespace scene {

// How a window's lines are printed.
enum Printer : int32_t {
    PRINT_SLOWLY = 0,   // print_slowly: a glyph every 6 refreshes
    TYPE_TEXT = 1,      // type_text: the same, episode 3's way
    PRINT_AT_ONCE = 2,  // print_string
    TYPE_SKIPPABLE = 3, // type_text_skippable
};

void note(const char* op, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0,
          const char* text = nullptr);

void window(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom);
// Prints text, whose lines are separated by '\n'; returns true when a skippable printer was
// stopped.
bool lines(Printer printer, const char* text);
void wait(int16_t refreshes);
void sound(int number);
void sound_wait();
void fade_in();
void fade_out();
void picture(const char* name);
void bitmap(uint16_t col, uint16_t y, uint16_t number);
void level(uint16_t number);
// The view at (x, y), with the tile under its corner, which place_sprite reads.
void scroll(int32_t x, int32_t y);
// The view's x aligned down to a whole tile, so that text cells match the screen.
void align_scroll_x();
void frame();
void sprite(int32_t x, int32_t y, uint16_t number);
void refresh();
void invalidate();
void set_tile(int32_t col, int32_t row, uint16_t tile);
void clear_keys();
void wait_key_blink();

// The common closing: the view on a whole tile, two refreshes and the episode's end text in the
// viewer, with the episode's sounds.
void closing();

} // namespace scene
