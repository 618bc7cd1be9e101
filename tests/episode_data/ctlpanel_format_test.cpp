// The control-panel file: its 44-byte layout, reading short files as far as they go, and the
// values the game cannot use taking their defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "episode_data/ctlpanel_format.h"

namespace {

// The values must all be acceptable to sanitize_ctlpanel, which a later test expects to replace
// nothing: devices below 4, each left or up limit below its right or down limit, and scan codes
// below 0x80. The entries of each joystick array also differ, so a swapped index shows in the
// bytes.
ControlPanel sample_panel() {
    ControlPanel p;
    p.sound_enabled = 0;
    p.control_device[0] = 1, p.control_device[1] = 3, p.control_device[2] = 1;
    for (int i = 0; i < 3; ++i) {
        p.joy_x_left[i] = int16_t(-10 - i);
        p.joy_y_up[i] = int16_t(11 + i);
        p.joy_x_right[i] = int16_t(300 + i);
        p.joy_y_down[i] = int16_t(400 + i);
    }
    p.mouse_sensitivity = 9;
    // The eight directions run clockwise from up, here on the keys W, E, D, C, S, Z, A and Q.
    const uint8_t keys[8] = {0x11, 0x12, 0x20, 0x2E, 0x1F, 0x2C, 0x1E, 0x10};
    std::memcpy(p.key_dir, keys, 8);
    p.key_button1 = 0x24;
    p.key_button2 = 0x39;
    return p;
}

// Compares the raw bytes of the structs, so padding would count too if a new field ever introduced
// a gap.
void expect_same(const ControlPanel& a, const ControlPanel& b) {
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
}

} // namespace

TEST(CtlpanelFormat, LayoutByteForByte) {
    const std::vector<uint8_t> bytes = write_ctlpanel(sample_panel());
    // 17 values of 16 bits, low byte first, take 34 bytes, and 10 single-byte scan codes bring the
    // total to 44. For example, 300 is 0x012C and is stored as 2C 01, while -10 is 0xFFF6 and is
    // stored as F6 FF.
    const std::vector<uint8_t> expected = {0x00, 0x00,                         // sound off
                                           0x01, 0x00, 0x03, 0x00, 0x01, 0x00, // devices
                                           0xF6, 0xFF, 0xF5, 0xFF, 0xF4, 0xFF, // x left -10 -11 -12
                                           0x0B, 0x00, 0x0C, 0x00, 0x0D, 0x00, // y up
                                           0x2C, 0x01, 0x2D, 0x01, 0x2E, 0x01, // x right
                                           0x90, 0x01, 0x91, 0x01, 0x92, 0x01, // y down
                                           0x09, 0x00,                         // sensitivity
                                           0x11, 0x12, 0x20, 0x2E, 0x1F, 0x2C, 0x1E, 0x10, 0x24, 0x39};
    EXPECT_EQ(expected, bytes);
    ControlPanel back;
    EXPECT_EQ(size_t(CTLPANEL_SIZE), read_ctlpanel(bytes.data(), bytes.size(), back));
    expect_same(sample_panel(), back);
}

TEST(CtlpanelFormat, DefaultsAreThoseOfAMissingFile) {
    const ControlPanel d;
    EXPECT_EQ(1, d.sound_enabled);
    EXPECT_EQ(0, d.control_device[1]);
    EXPECT_EQ(2, d.control_device[2]);
    // Scan codes of the numeric keypad, clockwise from its up key. The two buttons below are Ctrl
    // (0x1D) and Alt (0x38).
    const uint8_t keys[8] = {0x48, 0x49, 0x4D, 0x51, 0x50, 0x4F, 0x4B, 0x47};
    EXPECT_EQ(0, std::memcmp(keys, d.key_dir, 8));
    EXPECT_EQ(0x1D, d.key_button1);
    EXPECT_EQ(0x38, d.key_button2);
}

// A short file is read field by field as far as whole fields go: a field cut in half and all
// after it keep the values held before.
TEST(CtlpanelFormat, ShortFilesReadAsFarAsTheyGo) {
    const std::vector<uint8_t> full = write_ctlpanel(sample_panel());
    // Covers the empty file, the complete one and each length between them.
    for (size_t n = 0; n <= full.size(); ++n) {
        ControlPanel p; // defaults
        const size_t used = read_ctlpanel(full.data(), n, p);
        // Rounds down to an even length inside the 16-bit fields: 5 bytes give 4, and 33 give 32.
        // From 34 on each byte is a field of its own, so 35 bytes give 35.
        const size_t whole = n < 34 ? n & ~size_t(1) : n; // 16-bit fields before offset 34
        EXPECT_EQ(whole, used) << n;
        // Writing the panel out again lets the comparison go byte by byte: with 5 bytes read,
        // bytes 0 to 3 come from the file and bytes 4 to 43 from the defaults.
        const std::vector<uint8_t> got = write_ctlpanel(p);
        const std::vector<uint8_t> defaults = write_ctlpanel(ControlPanel{});
        for (size_t i = 0; i < full.size(); ++i)
            EXPECT_EQ(i < whole ? full[i] : defaults[i], got[i]) << "length " << n << " byte " << i;
    }
}

TEST(CtlpanelFormat, UnusableValuesTakeTheirDefaults) {
    struct Case {
        const char* what;
        void (*damage)(ControlPanel&);
        // Number of replacements that sanitize_ctlpanel reports. A bad joystick range counts once
        // although both of its ends are reset, while two bad button codes count as 2.
        int replaced;
    };
    const Case cases[] = {
        {"device beyond the four", [](ControlPanel& p) { p.control_device[1] = 4; }, 1},
        {"huge device", [](ControlPanel& p) { p.control_device[2] = 0xFFFF; }, 1},
        {"zero x range", [](ControlPanel& p) { p.joy_x_left[1] = p.joy_x_right[1] = 40; }, 1},
        {"reversed y range", [](ControlPanel& p) { p.joy_y_up[2] = 70, p.joy_y_down[2] = 10; }, 1},
        {"negative sensitivity", [](ControlPanel& p) { p.mouse_sensitivity = -1; }, 1},
        {"sensitivity too large", [](ControlPanel& p) { p.mouse_sensitivity = 101; }, 1},
        {"direction scan code beyond the table", [](ControlPanel& p) { p.key_dir[3] = 0x80; }, 1},
        {"button scan codes beyond the table", [](ControlPanel& p) { p.key_button1 = p.key_button2 = 0xFF; },
         2},
    };
    for (const Case& c : cases) {
        // Starts from the defaults, so after repair the whole panel must equal a fresh one. This
        // also catches a repair that disturbs neighbouring fields.
        ControlPanel p;
        c.damage(p);
        EXPECT_EQ(c.replaced, sanitize_ctlpanel(p)) << c.what;
        expect_same(ControlPanel{}, p);
    }
    // Usable values that differ from the defaults must pass through untouched.
    ControlPanel good = sample_panel();
    EXPECT_EQ(0, sanitize_ctlpanel(good));
    expect_same(sample_panel(), good);
}
