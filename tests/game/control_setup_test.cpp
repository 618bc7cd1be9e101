// The keyboard setup and the joystick calibration, driven by key and joystick changes that the
// waits' event pump applies on the virtual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cquarrions_gfx/ega.h"
#include "episode_data/binding.h"
#include "episode_data/graphics.h"
#include "game/control_setup.h"
#include "game/controls.h"
#include "game/later_screens.h"
#include "game/text_window.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/timing.h"

namespace {

// Runs keyboard_setup and joystick_setup against a scripted timeline instead of real devices.
// press and stick append timed changes to script, and scripted_pump, installed as the timing pump,
// copies the due ones into input while the setup routines wait on the virtual clock. Changes must
// be appended in time order, because the pump stops at the first one not yet due and never goes
// back. Afterwards the tests compare the bindings, thresholds and device in controls.
uint8_t ascii_table[128];

// One change at at_ms: a key down or up, or (scan 0) the joystick's axes and buttons.
struct Change {
    uint32_t at_ms;
    uint8_t scan;
    bool down;
    // 250 is also the resting value that SetUp gives the axes. Key changes ignore these three
    // fields.
    uint16_t x = 250, y = 250;
    uint8_t buttons = 0;
};
std::vector<Change> script;
size_t script_pos;

void scripted_pump() {
    // Applies everything due, however much time has passed since the last call. If a press and its
    // release fall due together, the key ends up released but last_key still records it.
    while (script_pos < script.size() && script[script_pos].at_ms <= host_ticks()) {
        const Change& c = script[script_pos++];
        if (c.scan) {
            input.key_down[c.scan] = c.down;
            // Releases leave last_key alone. J, 0x24, is stored as 0xA4.
            if (c.down) input.last_key = uint16_t(c.scan | 0x80);
        } else {
            input.joy_axes[0] = c.x;
            input.joy_axes[1] = c.y;
            input.joy_buttons = c.buttons;
        }
    }
}
void no_present() { ega_screen.screen_dirty = 0; }

void press(uint32_t t, uint8_t scan) {
    script.push_back({t, scan, true});
    // The key is held for 150 ms, so press(1100, ...) releases at 1250; the next change must not
    // be scheduled before that.
    script.push_back({t + 150, scan, false});
}
void stick(uint32_t t, uint16_t x, uint16_t y, uint8_t buttons) {
    // A stick change replaces both axes and the buttons at once, so letting go of a button means
    // repeating the position.
    script.push_back({t, 0, false, x, y, buttons});
}

class ControlSetup : public ::testing::Test {
protected:
    void SetUp() override {
        gfx.font.assign(256 * 64, 1);
        gfx.char_count = 256;
        ega_screen.draw_offset = 384 * 32;
        // Entries not filled below stay 0. J has no character here, yet it can still be bound,
        // because bindings hold scan codes.
        std::memset(ascii_table, 0, sizeof ascii_table);
        for (int d = 0; d < 9; ++d)
            ascii_table[0x02 + d] = uint8_t('1' + d); // 1..9
        ascii_table[0x0B] = '0';
        ascii_table[SCAN_A] = 'a';
        ascii_table[SCAN_ESC] = 27;
        episode_binding.scan_to_ascii = ascii_table;
        controls_reset();
        for (uint16_t& a : input.joy_axes)
            a = 250;
        script.clear();
        script_pos = 0;
        virtual_clock_install(1000);
        timing.timing_present = no_present;
        timing.timing_pump = scripted_pump;
        start_emulated_time(70086);
    }
    void TearDown() override {
        virtual_clock_remove();
        timing_reset();
        episode_binding_reset();
        text_window_reset();
        input_reset();
        controls_reset();
        gfx.font.clear();
        gfx.char_count = 0;
    }
};

} // namespace

// '2', then left Shift held (ignored) and J: east becomes J; '9' and Space: button 2 becomes
// Space; a letter leaves and makes the keyboard player 1's device.
TEST_F(ControlSetup, KeyboardSetupRedefinesKeysAndLeavesOnALetter) {
    // Starting from the joystick makes the switch to the keyboard at the end visible.
    controls.control_device[1] = DEVICE_JOY1;
    press(1100, 0x03); // '2'
    script.push_back({1500, 0x2A, true});
    press(1700, 0x24); // J
    script.push_back({1800, 0x2A, false});
    press(2300, 0x0A); // '9'
    press(2700, SCAN_SPACE);
    press(3200, SCAN_A);
    keyboard_setup();
    EXPECT_EQ(0x24, controls.key_dir[2]);
    EXPECT_EQ(SCAN_SPACE, controls.key_button2);
    EXPECT_EQ(0x48, controls.key_dir[0]);
    EXPECT_EQ(0x1D, controls.key_button1);
    EXPECT_EQ(DEVICE_KEYBOARD, controls.control_device[1]);
}

TEST_F(ControlSetup, JoystickCalibrationQuarterWayIn) {
    stick(1100, 0, 0, 0);
    stick(1300, 0, 0, 1); // button 1 in the upper left
    stick(1500, 0, 0, 0);
    stick(1900, 100, 80, 0);
    stick(2100, 100, 80, 1);
    stick(2300, 100, 80, 0);
    joystick_setup(1);
    // The corners were 0,0 and 100,80. A quarter of each span is 25 and 20, giving 0 + 25 and 100
    // - 25 across, 0 + 20 and 80 - 20 down.
    EXPECT_EQ(25, controls.joy_x_left[1]);
    EXPECT_EQ(75, controls.joy_x_right[1]);
    EXPECT_EQ(20, controls.joy_y_up[1]);
    EXPECT_EQ(60, controls.joy_y_down[1]);
    EXPECT_EQ(DEVICE_JOY1, controls.control_device[1]);
}

TEST_F(ControlSetup, EscDuringEitherCornerChangesNothing) {
    // In pass 0 Esc comes before any corner is taken; in pass 1 the first corner is already taken
    // and must be discarded.
    for (int corner = 0; corner < 2; ++corner) {
        SCOPED_TRACE(corner);
        controls_reset();
        script.clear();
        script_pos = 0;
        // The clock runs on between passes, so times are counted from now.
        const uint32_t t = host_ticks();
        if (corner == 1) {
            stick(t + 100, 0, 0, 1);
            stick(t + 300, 0, 0, 0);
        }
        script.push_back({t + 800, SCAN_ESC, true});
        // Without the release, Esc would still be down when the second pass begins.
        script.push_back({t + 1000, SCAN_ESC, false});
        joystick_setup(1);
        EXPECT_EQ(20, controls.joy_x_left[1]);
        EXPECT_EQ(60, controls.joy_x_right[1]);
        EXPECT_EQ(DEVICE_KEYBOARD, controls.control_device[1]);
    }
}
