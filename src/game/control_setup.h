// The keyboard setup (F3) and joystick setup (F4), declared in game/later_screens.h, and the key
// names they show.
#pragma once
#include <cstdint>

// Prints the name of scan code (bits 0..6) at the text cursor: a name, "F1".."F10", or the
// episode's glyph for the key.
void print_key_name(uint8_t scan);
