// Emulated keyboard, mouse and joystick state, filled from host events through the bindings.
#pragma once
#include <cstdint>

struct Binding;

extern uint8_t key_down[128];
extern uint16_t last_key;
extern uint8_t mouse_buttons;
extern int16_t mouse_x;
extern int16_t mouse_y;
extern uint16_t joy_axes[4];
extern uint8_t joy_buttons;
extern uint8_t active_mods;
extern bool mouse_grabbed;

// Typematic repeat of the last key pressed (repeat_scan 0: none).
extern uint8_t repeat_scan;
extern bool repeat_first;    // the first repeat, 500 ms after the press, is still due
extern uint32_t repeat_time; // host ms of the press or of the last repeat
// Mouse motion decay: the mouse-direction bindings are released 10 ms after the last motion.
extern bool motion_seen;
extern uint32_t motion_time;

void pump_events();
void apply_binding(const Binding& b, int v);
void set_mouse_grab(bool on);
bool quit_requested();
bool input_pressed();
int joy_button_pressed();
// At program start: clears the emulated state, then starts the mapper (keyboard layout,
// joysticks, the bindings from the mapper file or the defaults).
void input_start();
// Clears the emulated state.
void clear_input_state();
// Resets the per-run state of the pump (repeat and motion decay) at episode start.
void reset_pump_state();
