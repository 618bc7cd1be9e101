// The two control-setup screens: the keyboard's keys (F3) and the joystick's calibration (F4),
// and the key names the keyboard setup shows.
#include <cstdio>

#include "cquarrions_gfx/ega.h"
#include "episode_data/binding.h"
#include "game/control_setup.h"
#include "game/controls.h"
#include "game/later_screens.h"
#include "game/text_window.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/timing.h"

namespace {

struct KeyName {
    uint8_t scan;
    const char* name;
};

// Searched before the F-key range and the episode's glyphs, so an entry here takes precedence over
// both.
const KeyName key_names[] = {
    {0x01, "ESC"},    {0x0E, "BKSP"},   {0x0F, "TAB"},   {0x1C, "ENTER"}, {0x1D, "CTRL"},  {0x2A, "LSHIFT"},
    {0x46, "SCRLLK"}, {0x36, "RSHIFT"}, {0x37, "PRTSC"}, {0x38, "ALT"},   {0x39, "SPACE"}, {0x3A, "CAPSLK"},
    {0x45, "NUMLK"},  {0x47, "HOME"},   {0x4F, "END"},   {0x51, "PGDN"},  {0x52, "INS"},   {0x53, "DEL"},
    {0x57, "F11"},    {0x59, "F12"},    {0x49, "PGUP"},
};

// The scan codes the keyboard setup looks through for the new key.
constexpr int KEY_SCAN_LIMIT = 122;
constexpr uint8_t SCAN_LEFT_SHIFT = 0x2A;
// The cursor has three frames, glyphs 9, 10 and 11; wait_corner adds 0 to 2 to the first.
constexpr uint16_t GLYPH_CURSOR = 9, GLYPH_BLANK = 32;
constexpr uint16_t KEY_NAME_COL = 26;

// The index is the action number that set_key_binding takes: 0 to 7 for directions, 8 and 9 for
// the buttons. Each leading newline puts entry n on row n + 7, which the code below relies on.
const char* const action_lines[10] = {
    "\n0 north    :", "\n1 northeast:", "\n2 east     :", "\n3 southeast:", "\n4 south    :",
    "\n5 southwest:", "\n6 west     :", "\n7 northwest:", "\n8 button1  :", "\n9 button2  :",
};

void print_name_at(uint16_t row, uint8_t scan) {
    text_cursor_to(KEY_NAME_COL, row);
    print_key_name(scan);
}

// The blinking cursor until button 1 of joystick j is pressed; false when Esc was held first.
// x and y take the raw axis readings of the last step.
bool wait_corner(int j, int& x, int& y, bool pump) {
    uint16_t frame = 0;
    for (;;) {
        draw_char(text_window.text_col, uint16_t(text_window.text_row * 8), uint16_t(GLYPH_CURSOR + frame));
        frame = uint16_t((frame + 1) % 3);
        wait_refresh(3);
        if (pump) pump_events();
        // Axes lie in x, y pairs: stick 1 reads entries 0 and 1, stick 2 entries 2 and 3.
        x = input.joy_axes[2 * (j - 1)];
        y = input.joy_axes[2 * (j - 1) + 1];
        ControlState c;
        read_control(c, j == 1 ? 1 : 2);
        // Tested before the button, so Esc wins when both are down.
        if (input.key_down[SCAN_ESC]) {
            clear_keys();
            return false;
        }
        // Each stick has two button bits, so button 1 is bit 0 for stick 1 and bit 2 for stick 2.
        if ((input.joy_buttons >> (2 * (j - 1))) & 1) return true;
    }
}

// Blanks the cursor and waits for the release. Without the wait, a button still down from the
// first corner would end the second wait_corner at once.
void wait_button_up(int j) {
    draw_char(text_window.text_col, uint16_t(text_window.text_row * 8), GLYPH_BLANK);
    while ((input.joy_buttons >> (2 * (j - 1))) & 1)
        busy_wait_step();
}

} // namespace

void print_key_name(uint8_t scan) {
    scan &= 0x7F;
    for (const KeyName& k : key_names)
        if (k.scan == scan) {
            print_string(k.name);
            return;
        }
    // 0x3B gives 0x3B - 0x3A = 1, "F1"; 0x44 gives "F10", which just fits the four bytes with its
    // terminator.
    if (scan >= 0x3B && scan <= 0x44) {
        char name[4];
        std::snprintf(name, sizeof name, "F%d", scan - 0x3A);
        print_string(name);
        return;
    }
    const uint8_t glyph = episode_binding.key_glyphs ? episode_binding.key_glyphs[scan] : uint8_t('?');
    draw_char(text_window.text_col, uint16_t(text_window.text_row * 8), glyph);
    ++text_window.text_col;
}

void keyboard_setup() {
    expand_window(22, 14);
    print_string("Keyboard Commands\n");
    print_string("-----------------");
    for (const char* line : action_lines)
        print_string(line);
    print_string("\nModify which action:");
    // Kept now because printing the key names moves the cursor away from the prompt.
    const uint16_t prompt_col = text_window.text_col, prompt_row = text_window.text_row;
    for (int d = 0; d < 8; ++d)
        print_name_at(uint16_t(7 + d), controls.key_dir[d]);
    print_name_at(15, controls.key_button1);
    print_name_at(16, controls.key_button2);
    for (;;) {
        text_cursor_to(prompt_col, prompt_row);
        const int ch = wait_key_blink() & 0xFF;
        // Any key but a digit ends the setup and makes the keyboard player 1's device.
        if (ch < '0' || ch > '9') {
            set_player_device(DEVICE_KEYBOARD);
            return;
        }
        const char echo[2] = {char(ch), 0};
        print_string(echo);
        print_string("\n\rPress the new key:");
        // Otherwise the digit key, if still down, would be taken as the new binding.
        clear_keys();
        int scan = -1;
        while (scan < 0) {
            // With several keys down the lowest scan code wins. Esc is not a way out here: it gets
            // bound like other keys.
            for (int s = 0; s < KEY_SCAN_LIMIT && scan < 0; ++s)
                if (s != SCAN_LEFT_SHIFT && input.key_down[s]) scan = s;
            if (scan < 0) busy_wait_step();
        }
        clear_keys();
        print_string("\r                  ");
        const int digit = ch - '0';
        set_key_binding(digit, uint8_t(scan));
        const uint16_t row = uint16_t(digit + 7);
        text_cursor_to(KEY_NAME_COL, row);
        // Wipes the old name first, since a shorter new one would leave its last letters showing.
        print_string("        ");
        print_name_at(row, uint8_t(scan));
    }
}

void joystick_setup(int j) {
    if (j < 1 || j > 2) j = 1;
    expand_window(28, 9);
    print_string("  Joystick Configuration\n\r");
    print_string("  ----------------------\n\r");
    print_string("Hold the joystick in the\n\r");
    print_string("upper left\n\r");
    print_string("corner and press button 1:");
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Esc at either corner leaves the old calibration as it was, since nothing is stored until
    // both corners are read.
    if (!wait_corner(j, x1, y1, false)) return;
    wait_button_up(j);
    wait_refresh(2);
    print_string("\n\n\rHold the joystick in the\n\r");
    print_string("lower right\n\r");
    print_string("corner and press button 1:");
    if (!wait_corner(j, x2, y2, true)) return;
    wait_button_up(j);
    // The thresholds end up a quarter of the span in from each corner: x readings of 20 and 100
    // give 40 and 80.
    set_joystick_calibration(j, x1, y1, x2, y2);
    clear_keys();
}
