// The table of emulated events: the PC keys with their scan codes and default host keys, then
// the mouse, game-port, host-action and modifier events.
#include <SDL.h>

#include "mapper/mapper.h"

const EmulatedEvent event_table[EVENT_COUNT] = {
    {"key_esc", BIND_KEY, 0},
    {"key_f1", BIND_KEY, 1},
    {"key_f2", BIND_KEY, 2},
    {"key_f3", BIND_KEY, 3},
    {"key_f4", BIND_KEY, 4},
    {"key_f5", BIND_KEY, 5},
    {"key_f6", BIND_KEY, 6},
    {"key_f7", BIND_KEY, 7},
    {"key_f8", BIND_KEY, 8},
    {"key_f9", BIND_KEY, 9},
    {"key_f10", BIND_KEY, 10},
    {"key_f11", BIND_KEY, 11},
    {"key_f12", BIND_KEY, 12},
    {"key_grave", BIND_KEY, 13},
    {"key_1", BIND_KEY, 14},
    {"key_2", BIND_KEY, 15},
    {"key_3", BIND_KEY, 16},
    {"key_4", BIND_KEY, 17},
    {"key_5", BIND_KEY, 18},
    {"key_6", BIND_KEY, 19},
    {"key_7", BIND_KEY, 20},
    {"key_8", BIND_KEY, 21},
    {"key_9", BIND_KEY, 22},
    {"key_0", BIND_KEY, 23},
    {"key_minus", BIND_KEY, 24},
    {"key_equals", BIND_KEY, 25},
    {"key_bspace", BIND_KEY, 26},
    {"key_tab", BIND_KEY, 27},
    {"key_q", BIND_KEY, 28},
    {"key_w", BIND_KEY, 29},
    {"key_e", BIND_KEY, 30},
    {"key_r", BIND_KEY, 31},
    {"key_t", BIND_KEY, 32},
    {"key_y", BIND_KEY, 33},
    {"key_u", BIND_KEY, 34},
    {"key_i", BIND_KEY, 35},
    {"key_o", BIND_KEY, 36},
    {"key_p", BIND_KEY, 37},
    {"key_lbracket", BIND_KEY, 38},
    {"key_rbracket", BIND_KEY, 39},
    {"key_enter", BIND_KEY, 40},
    {"key_capslock", BIND_KEY, 41},
    {"key_a", BIND_KEY, 42},
    {"key_s", BIND_KEY, 43},
    {"key_d", BIND_KEY, 44},
    {"key_f", BIND_KEY, 45},
    {"key_g", BIND_KEY, 46},
    {"key_h", BIND_KEY, 47},
    {"key_j", BIND_KEY, 48},
    {"key_k", BIND_KEY, 49},
    {"key_l", BIND_KEY, 50},
    {"key_semicolon", BIND_KEY, 51},
    {"key_quote", BIND_KEY, 52},
    {"key_backslash", BIND_KEY, 53},
    {"key_lshift", BIND_KEY, 54},
    {"key_lessthan", BIND_KEY, 55},
    {"key_z", BIND_KEY, 56},
    {"key_x", BIND_KEY, 57},
    {"key_c", BIND_KEY, 58},
    {"key_v", BIND_KEY, 59},
    {"key_b", BIND_KEY, 60},
    {"key_n", BIND_KEY, 61},
    {"key_m", BIND_KEY, 62},
    {"key_comma", BIND_KEY, 63},
    {"key_period", BIND_KEY, 64},
    {"key_slash", BIND_KEY, 65},
    {"key_rshift", BIND_KEY, 66},
    {"key_lctrl", BIND_KEY, 67},
    {"key_lalt", BIND_KEY, 68},
    {"key_space", BIND_KEY, 69},
    {"key_ralt", BIND_KEY, 70},
    {"key_rctrl", BIND_KEY, 71},
    {"key_printscreen", BIND_KEY, 72},
    {"key_scrolllock", BIND_KEY, 73},
    {"key_pause", BIND_KEY, 74},
    {"key_insert", BIND_KEY, 75},
    {"key_home", BIND_KEY, 76},
    {"key_pageup", BIND_KEY, 77},
    {"key_delete", BIND_KEY, 78},
    {"key_end", BIND_KEY, 79},
    {"key_pagedown", BIND_KEY, 80},
    {"key_up", BIND_KEY, 81},
    {"key_left", BIND_KEY, 82},
    {"key_down", BIND_KEY, 83},
    {"key_right", BIND_KEY, 84},
    {"key_numlock", BIND_KEY, 85},
    {"key_kp_divide", BIND_KEY, 86},
    {"key_kp_multiply", BIND_KEY, 87},
    {"key_kp_minus", BIND_KEY, 88},
    {"key_kp_7", BIND_KEY, 89},
    {"key_kp_8", BIND_KEY, 90},
    {"key_kp_9", BIND_KEY, 91},
    {"key_kp_plus", BIND_KEY, 92},
    {"key_kp_4", BIND_KEY, 93},
    {"key_kp_5", BIND_KEY, 94},
    {"key_kp_6", BIND_KEY, 95},
    {"key_kp_1", BIND_KEY, 96},
    {"key_kp_2", BIND_KEY, 97},
    {"key_kp_3", BIND_KEY, 98},
    {"key_kp_enter", BIND_KEY, 99},
    {"key_kp_0", BIND_KEY, 100},
    {"key_kp_period", BIND_KEY, 101},
    {"mbutton_left", BIND_MOUSE_BUTTON, 1},
    {"mbutton_right", BIND_MOUSE_BUTTON, 2},
    {"mbutton_middle", BIND_MOUSE_BUTTON, 4},
    {"maxis_horiz-", BIND_MOUSE_AXIS, -1},
    {"maxis_horiz+", BIND_MOUSE_AXIS, 1},
    {"maxis_vert-", BIND_MOUSE_AXIS, -2},
    {"maxis_vert+", BIND_MOUSE_AXIS, 2},
    // Buttons 3 and 4 of joystick 1 are the two buttons of joystick 2 on the game port.
    {"jbutton_0_0", BIND_JOY_BUTTON, 1},
    {"jbutton_0_1", BIND_JOY_BUTTON, 2},
    {"jbutton_1_0", BIND_JOY_BUTTON, 4},
    {"jbutton_1_1", BIND_JOY_BUTTON, 8},
    {"jbutton_0_2", BIND_JOY_BUTTON, 4},
    {"jbutton_0_3", BIND_JOY_BUTTON, 8},
    {"jaxis_0_0-", BIND_JOY_AXIS, -1},
    {"jaxis_0_0+", BIND_JOY_AXIS, 1},
    {"jaxis_0_1-", BIND_JOY_AXIS, -2},
    {"jaxis_0_1+", BIND_JOY_AXIS, 2},
    {"jaxis_1_0-", BIND_JOY_AXIS, -3},
    {"jaxis_1_0+", BIND_JOY_AXIS, 3},
    {"jaxis_1_1-", BIND_JOY_AXIS, -4},
    {"jaxis_1_1+", BIND_JOY_AXIS, 4},
    {"hand_shutdown", BIND_HOST_ACTION, ACTION_SHUTDOWN},
    {"hand_capcursor", BIND_HOST_ACTION, ACTION_MOUSE_CAPTURE},
    {"hand_fullscr", BIND_HOST_ACTION, ACTION_FULLSCREEN},
    {"mod_1", BIND_MODIFIER, MOD_1},
    {"mod_2", BIND_MODIFIER, MOD_2},
    {"mod_3", BIND_MODIFIER, MOD_3},
};

// Right-hand Ctrl and Alt, Pause, keypad Enter and divide, Print Screen and the keypad digits
// share their scan code with another key, as on the PC (the extended-key prefixes are not
// emulated).
const uint8_t key_scan_codes[KEY_EVENT_COUNT] = {
    1,  59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88, 41, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
    14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 58, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39,
    40, 43, 42, 86, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 29, 56, 57, 56, 29, 55, 70, 29, 82, 71, 73,
    83, 79, 81, 72, 75, 80, 77, 69, 53, 55, 74, 71, 72, 73, 78, 75, 76, 77, 79, 80, 81, 28, 82, 83,
};

const uint16_t key_default_syms[KEY_EVENT_COUNT] = {
    SDLK_ESCAPE,       // key_esc
    SDLK_F1,           // key_f1
    SDLK_F2,           // key_f2
    SDLK_F3,           // key_f3
    SDLK_F4,           // key_f4
    SDLK_F5,           // key_f5
    SDLK_F6,           // key_f6
    SDLK_F7,           // key_f7
    SDLK_F8,           // key_f8
    SDLK_F9,           // key_f9
    SDLK_F10,          // key_f10
    SDLK_F11,          // key_f11
    SDLK_F12,          // key_f12
    SDLK_BACKQUOTE,    // key_grave
    SDLK_1,            // key_1
    SDLK_2,            // key_2
    SDLK_3,            // key_3
    SDLK_4,            // key_4
    SDLK_5,            // key_5
    SDLK_6,            // key_6
    SDLK_7,            // key_7
    SDLK_8,            // key_8
    SDLK_9,            // key_9
    SDLK_0,            // key_0
    SDLK_MINUS,        // key_minus
    SDLK_EQUALS,       // key_equals
    SDLK_BACKSPACE,    // key_bspace
    SDLK_TAB,          // key_tab
    SDLK_q,            // key_q
    SDLK_w,            // key_w
    SDLK_e,            // key_e
    SDLK_r,            // key_r
    SDLK_t,            // key_t
    SDLK_y,            // key_y
    SDLK_u,            // key_u
    SDLK_i,            // key_i
    SDLK_o,            // key_o
    SDLK_p,            // key_p
    SDLK_LEFTBRACKET,  // key_lbracket
    SDLK_RIGHTBRACKET, // key_rbracket
    SDLK_RETURN,       // key_enter
    SDLK_CAPSLOCK,     // key_capslock
    SDLK_a,            // key_a
    SDLK_s,            // key_s
    SDLK_d,            // key_d
    SDLK_f,            // key_f
    SDLK_g,            // key_g
    SDLK_h,            // key_h
    SDLK_j,            // key_j
    SDLK_k,            // key_k
    SDLK_l,            // key_l
    SDLK_SEMICOLON,    // key_semicolon
    SDLK_QUOTE,        // key_quote
    SDLK_BACKSLASH,    // key_backslash
    SDLK_LSHIFT,       // key_lshift
    SDLK_LESS,         // key_lessthan
    SDLK_z,            // key_z
    SDLK_x,            // key_x
    SDLK_c,            // key_c
    SDLK_v,            // key_v
    SDLK_b,            // key_b
    SDLK_n,            // key_n
    SDLK_m,            // key_m
    SDLK_COMMA,        // key_comma
    SDLK_PERIOD,       // key_period
    SDLK_SLASH,        // key_slash
    SDLK_RSHIFT,       // key_rshift
    SDLK_LCTRL,        // key_lctrl
    SDLK_LALT,         // key_lalt
    SDLK_SPACE,        // key_space
    SDLK_RALT,         // key_ralt
    SDLK_RCTRL,        // key_rctrl
    SDLK_PRINT,        // key_printscreen
    SDLK_SCROLLOCK,    // key_scrolllock
    SDLK_PAUSE,        // key_pause
    SDLK_INSERT,       // key_insert
    SDLK_HOME,         // key_home
    SDLK_PAGEUP,       // key_pageup
    SDLK_DELETE,       // key_delete
    SDLK_END,          // key_end
    SDLK_PAGEDOWN,     // key_pagedown
    SDLK_UP,           // key_up
    SDLK_LEFT,         // key_left
    SDLK_DOWN,         // key_down
    SDLK_RIGHT,        // key_right
    SDLK_NUMLOCK,      // key_numlock
    SDLK_KP_DIVIDE,    // key_kp_divide
    SDLK_KP_MULTIPLY,  // key_kp_multiply
    SDLK_KP_MINUS,     // key_kp_minus
    SDLK_KP7,          // key_kp_7
    SDLK_KP8,          // key_kp_8
    SDLK_KP9,          // key_kp_9
    SDLK_KP_PLUS,      // key_kp_plus
    SDLK_KP4,          // key_kp_4
    SDLK_KP5,          // key_kp_5
    SDLK_KP6,          // key_kp_6
    SDLK_KP1,          // key_kp_1
    SDLK_KP2,          // key_kp_2
    SDLK_KP3,          // key_kp_3
    SDLK_KP_ENTER,     // key_kp_enter
    SDLK_KP0,          // key_kp_0
    SDLK_KP_PERIOD,    // key_kp_period
};

const EmulatedEvent* find_event(int kind, int value) {
    for (const EmulatedEvent& e : event_table)
        if (e.kind == kind && e.value == value) return &e;
    return nullptr;
}
