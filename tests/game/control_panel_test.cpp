// The control-panel file as the game uses it: read at boot (defaults when missing, a damaged
// file's bad values replaced), written back through the before-quit step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "episode_data/binding.h"
#include "episode_data/ctlpanel_format.h"
#include "game/controls.h"
#include "pc/speaker.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/scratch_dir.h"

namespace {

class ControlPanelFile : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        controls_reset();
        speaker_reset();
        host_hooks_reset();
        set_data_ext(EPISODE_2);
    }
    void TearDown() override {
        controls_reset();
        speaker_reset();
        host_hooks_reset();
        set_data_ext(EPISODE_1);
        ScratchDir::TearDown();
    }
    static void write_panel(const std::vector<uint8_t>& bytes) {
        write_file("CTLPANEL.LM2", std::string(bytes.begin(), bytes.end()));
    }
};

} // namespace

TEST_F(ControlPanelFile, MissingFileGivesDefaultsAndCreatesNothing) {
    controls.key_button1 = 0x24;
    controls.control_device[1] = 3;
    sound_set_enabled(false);
    load_control_panel();
    EXPECT_EQ(0x1D, controls.key_button1);
    EXPECT_EQ(0, controls.control_device[1]);
    EXPECT_TRUE(speaker.sound_enabled);
    EXPECT_EQ(read_file("CTLPANEL.LM2"), "");
    EXPECT_EQ(host_hooks.before_quit, nullptr); // only the quit to DOS writes the file
}

TEST_F(ControlPanelFile, SavedSetupIsReadBack) {
    controls.key_dir[0] = 0x24; // J for north
    controls.key_button1 = 0x24;
    controls.control_device[1] = 1;
    controls.joy_x_left[2] = 5;
    controls.mouse_sensitivity = 7;
    sound_set_enabled(false);
    save_control_panel();
    const std::string saved = read_file("CTLPANEL.LM2");
    ASSERT_EQ(size_t(CTLPANEL_SIZE), saved.size());
    EXPECT_EQ(0x24, uint8_t(saved[34]));
    EXPECT_EQ(0x24, uint8_t(saved[42]));

    controls_reset();
    speaker_reset();
    load_control_panel();
    EXPECT_EQ(0x24, controls.key_dir[0]);
    EXPECT_EQ(0x24, controls.key_button1);
    EXPECT_EQ(1, controls.control_device[1]);
    EXPECT_EQ(5, controls.joy_x_left[2]);
    EXPECT_EQ(7, controls.mouse_sensitivity);
    EXPECT_FALSE(speaker.sound_enabled);
}

TEST_F(ControlPanelFile, ShortFileKeepsTheRest) {
    ControlPanel p;
    p.sound_enabled = 0;
    p.control_device[1] = 2;
    std::vector<uint8_t> bytes = write_ctlpanel(p);
    bytes.resize(5); // the sound switch, device 0 and half of player 1's device
    write_panel(bytes);
    controls.control_device[1] = 1;
    load_control_panel();
    EXPECT_FALSE(speaker.sound_enabled);
    EXPECT_EQ(1, controls.control_device[1]);
    EXPECT_EQ(0x1D, controls.key_button1);
}

TEST_F(ControlPanelFile, DamagedValuesTakeDefaults) {
    ControlPanel p;
    p.control_device[1] = 9;
    p.key_dir[2] = 0xC8;
    p.joy_x_left[1] = p.joy_x_right[1] = 0;
    p.key_button2 = 0x2C;
    write_panel(write_ctlpanel(p));
    load_control_panel();
    EXPECT_EQ(0, controls.control_device[1]);
    EXPECT_EQ(0x4D, controls.key_dir[2]);
    EXPECT_EQ(20, controls.joy_x_left[1]);
    EXPECT_EQ(60, controls.joy_x_right[1]);
    EXPECT_EQ(0x2C, controls.key_button2);
}

TEST(HostQuitHook, RunsBeforeTheEndOnce) {
    EXPECT_EXIT(
        {
            host_set_before_quit([] {
                std::fputs("before quit\n", stderr);
                host_quit(4, false); // a hook that ends the program itself is not run again
            });
            host_quit(3, false);
        },
        ::testing::ExitedWithCode(4), "^before quit\n$");
}
