// The control-panel file (CTLPANEL.<ext>): the sound switch, the control device per player
// index, the joystick thresholds, the mouse sensitivity and the keyboard's scan codes, 44 bytes,
// little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum { CTLPANEL_SIZE = 44, CTLPANEL_DEVICES = 4, CTLPANEL_SCAN_CODES = 128 };
// The mouse sensitivities the mouse reading can work with: a negative one would push the
// pointer away from its resting point for ever.
enum { CTLPANEL_MIN_SENSITIVITY = 0, CTLPANEL_MAX_SENSITIVITY = 100 };

struct ControlPanel {
    uint16_t sound_enabled = 1;
    // Index 0 unused; 1 player 1 (or joystick 1), 2 player 2 (or joystick 2).
    uint16_t control_device[3] = {0, 0, 2};
    int16_t joy_x_left[3] = {0, 20, 20};
    int16_t joy_y_up[3] = {0, 20, 20};
    int16_t joy_x_right[3] = {0, 60, 60};
    int16_t joy_y_down[3] = {0, 60, 60};
    int16_t mouse_sensitivity = 5;
    uint8_t key_dir[8] = {0x48, 0x49, 0x4D, 0x51, 0x50, 0x4F, 0x4B, 0x47};
    uint8_t key_button1 = 0x1D, key_button2 = 0x38;
};

// "CTLPANEL." followed by the episode's extension.
void ctlpanel_file_name(const char* ext, char* name, size_t size);

// Reads the fields in the file's order as far as whole fields go; a field the data end inside
// keeps what panel held. Returns the number of bytes used (CTLPANEL_SIZE for a whole file).
size_t read_ctlpanel(const uint8_t* data, size_t size, ControlPanel& panel);
// The 44 bytes of the file.
std::vector<uint8_t> write_ctlpanel(const ControlPanel& panel);

// Replaces every value the game cannot use (a device beyond the four, a scan code beyond the
// key table, a joystick whose thresholds leave no centre, a sensitivity outside its range) by
// the default of a missing file. Returns the number of values replaced.
int sanitize_ctlpanel(ControlPanel& panel);
