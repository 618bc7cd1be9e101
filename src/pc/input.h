// Emulated keyboard, mouse and joystick state, filled from host events through the bindings.
#pragma once
#include <cstdint>

struct Binding;

// The emulated input as the game reads it (all zero at start).
struct InputState {
    uint8_t key_down[128] = {}; // by PC scan code (set 1): 1 while the key is held
    uint16_t last_key = 0;      // scan code of the latest press or repeat; bit 7 until consumed
    uint8_t mouse_buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    int16_t mouse_x = 0;        // 0..639
    int16_t mouse_y = 0;        // 0..199
    uint16_t joy_axes[4] = {};  // 0..500, 250 at rest: joystick 1 x, y, joystick 2 x, y
    uint8_t joy_buttons = 0;    // bits 0, 1: joystick 1's buttons; bits 2, 3: joystick 2's
    uint8_t active_mods = 0;    // bits 0, 1, 2 while the keys of mod1, mod2, mod3 are held
    bool mouse_grabbed = false; // relative motion reaches the game only while set
};
extern InputState input;

// Puts the emulated input back as at program start, with no key repeating and no mouse motion
// to decay.
void input_reset();
// At program start: input_reset, then the mapper's start (keyboard layout, joysticks, the
// bindings from the mapper file or the defaults), joystick events on.
void input_start();
// At episode start: no key repeating and no mouse motion to decay.
void reset_pump_state();

void pump_events();
void apply_binding(const Binding& b, int v);
void set_mouse_grab(bool on);
bool quit_requested();
bool input_pressed();
int joy_button_pressed();
