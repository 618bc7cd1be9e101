// Control input (keyboard, mouse, joysticks), demo recording and playback, random numbers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pc/scan_codes.h"

struct ControlState {
    uint16_t direction; // 0 north, clockwise in 45-degree steps, 8 none
    uint16_t button1;
    uint16_t button2;
};

enum { DEVICE_KEYBOARD = 0, DEVICE_MOUSE = 1, DEVICE_JOY1 = 2, DEVICE_JOY2 = 3 };
enum { DIRECTION_NONE = 8 };

enum { DEMO_OFF = 0, DEMO_PLAYING = 1, DEMO_RECORDING = 2 };
// The demo buffer: byte 0 the level number, then one control state per read_control call.
enum { DEMO_BUFFER_SIZE = 5001 };

struct ControlsState {
    // 1 when the player chose to quit to the title, 2 when a playing demo ran out of data.
    int16_t abort_game = 0;
    int16_t demo_mode = DEMO_OFF; // 0 none, 1 playing, 2 recording

    // The control setup, kept in the control-panel file: the device per player index (1 is
    // player 1, 2 player 2, 0 unused), the joystick thresholds per joystick 1 and 2 (index 0
    // unused), the mouse sensitivity and the keyboard's scan codes (directions 0..7 in
    // direction order, then the two buttons). They start with the control panel's defaults.
    uint16_t control_device[3] = {0, DEVICE_KEYBOARD, DEVICE_JOY1};
    int16_t joy_x_left[3] = {0, 20, 20}, joy_y_up[3] = {0, 20, 20};
    int16_t joy_x_right[3] = {0, 60, 60}, joy_y_down[3] = {0, 60, 60};
    int16_t mouse_sensitivity = 5;
    uint8_t key_dir[8] = {SCAN_UP,   SCAN_PGUP, SCAN_RIGHT, SCAN_PGDN,
                          SCAN_DOWN, SCAN_END,  SCAN_LEFT,  SCAN_HOME};
    uint8_t key_button1 = SCAN_CTRL, key_button2 = SCAN_ALT;
    // The control-panel file is there but could not be read: it is not written over.
    bool ctlpanel_unreadable = false;

    uint8_t demo_buffer[DEMO_BUFFER_SIZE] = {};
    uint16_t demo_ptr = 1; // the next byte to read or write
    uint16_t demo_end = 0; // while playing: just past the loaded data
};
extern ControlsState controls;
// The controls as at program start: no demo, the control panel's defaults.
void controls_reset();
// Puts the defaults of a missing control-panel file into the control setup.
void control_setup_defaults();

// The control-panel file "CTLPANEL.<ext>" in the working directory. Loading takes the sound
// switch and the control setup from its first 44 bytes (the defaults when it is missing, a
// warning in the log for a short file or values the game cannot use, which take their
// defaults; an existing file that cannot be read gives the defaults, a warning, and is left as
// it is). Saving writes them back; the quit to DOS is its one caller.
void load_control_panel();
void save_control_panel();

// The setup screens' changes: player 1's device, key binding n (directions 0..7, then the two
// buttons as 8 and 9), and joystick j's thresholds from its upper-left and lower-right corner
// readings, a quarter of the way in from each (player 1 then uses joystick 1).
void set_player_device(uint16_t device);
void set_key_binding(int n, uint8_t scan);
void set_joystick_calibration(int j, int x1, int y1, int x2, int y2);

// Direction from steps dx, dy (each -1, 0, +1; dy positive downwards).
uint16_t direction_from_steps(int dx, int dy);

void read_control(ControlState& state, int player);

// "DEMO<n>.<ext>" in the working directory; the size of that file, or -1 when it does not open.
void demo_file_name(int n, char* name, size_t size);
long demo_file_size(int n);
// Reads demo n into the buffer and starts playback at byte 1. demo_end, set by the caller from
// the file's size, is lowered to what could actually be read (at most the buffer).
void load_demo(int n);
// Writes the buffer up to demo_ptr as demo n and ends recording; a file that cannot be created
// is skipped with a warning in the log.
void save_demo(int n);
// Plays demo n as the title cycle does: fixed random seeds, the level stored in the demo, then
// the new-game reset. False (nothing played) when the file does not open.
bool play_demo(int n);
// The "Record A Demo" menu action; returns 0.
int record_demo();

// The game's two random sources: the position in the episode's random table, and the
// additive generator.
struct RandomNumbers {
    uint16_t random_table_index = 0;
    uint16_t random_state[18] = {};       // the additive generator's words w[0..17]
    uint16_t random_i = 17, random_j = 5; // its two positions, 1..17
};
extern RandomNumbers random_numbers;
void random_numbers_reset();

uint8_t random_byte();
void seed_random_byte(bool from_clock);
void random_seed(bool from_clock);
uint16_t random_next(uint16_t range);
