// Placeholder until the input module is written.
#include "pc/input.h"
uint8_t key_down[128];
uint16_t last_key;
uint8_t mouse_buttons;
int16_t mouse_x, mouse_y;
uint16_t joy_axes[4];
uint8_t joy_buttons, active_mods;
bool mouse_grabbed;
void pump_events() {}
void apply_binding(const Binding&, int) {}
void set_mouse_grab(bool on) { mouse_grabbed = on; }
bool quit_requested() { return false; }
bool input_pressed() { return false; }
int joy_button_pressed() { return 0; }
void clear_input_state() {}
void reset_pump_state() {}
