// The control-panel file as the game uses it: read at boot (defaults when missing, a damaged
// file's bad values replaced, a long one read for its layout's bytes, an unreadable one left as
// it is), written back by the quit to DOS alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "episode_data/binding.h"
#include "episode_data/ctlpanel_format.h"
#include "game/controls.h"
#include "pc/speaker.h"
#include "startup/episodes.h"
#include "startup/host.h"
#include "startup/scratch_dir.h"

namespace {

// Checks how the control settings and the sound switch travel between the global controls and
// speaker state and the file CTLPANEL.LM2. The fixture resets those globals and the host hooks
// around each test and selects episode 2, whose extension the file name carries. The tests change
// the globals or write prepared bytes, call load_control_panel or save_control_panel, then look at
// the other side. The last test stands outside the fixture and runs the before-quit hook in a
// child process.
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
        // Loading installs save_control_panel as the before-quit hook, so it must not outlive the
        // test.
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
    // Offset 34 holds the north key; eight direction keys of one byte each put button 1 at 34 + 8
    // = 42.
    EXPECT_EQ(0x24, uint8_t(saved[34]));
    EXPECT_EQ(0x24, uint8_t(saved[42]));

    // Wipes the saved values from memory, so that what is checked next can come only from the
    // file.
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
    // 1 differs from both the file's 2 and the default 0, so it shows that a half-present field is
    // left untouched.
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
    // A valid value among the damaged ones: it must survive, since replacement goes value by
    // value.
    p.key_button2 = 0x2C;
    write_panel(write_ctlpanel(p));
    load_control_panel();
    EXPECT_EQ(0, controls.control_device[1]);
    EXPECT_EQ(0x4D, controls.key_dir[2]);
    EXPECT_EQ(20, controls.joy_x_left[1]);
    EXPECT_EQ(60, controls.joy_x_right[1]);
    EXPECT_EQ(0x2C, controls.key_button2);
}

// A file longer than the control panel is read for its 44 bytes; one that is there but cannot
// be read gives the defaults with a warning and is never written over.
TEST_F(ControlPanelFile, LongAndUnreadableFiles) {
    ControlPanel p;
    p.key_button1 = 0x24;
    p.control_device[1] = DEVICE_MOUSE;
    std::vector<uint8_t> bytes = write_ctlpanel(p);
    bytes.resize(5000, 0x5A);
    write_panel(bytes);
    testing::internal::CaptureStderr();
    load_control_panel();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(0x24, controls.key_button1);
    EXPECT_EQ(DEVICE_MOUSE, controls.control_device[1]);
    EXPECT_EQ(5000u, read_file("CTLPANEL.LM2").size());

    std::remove("CTLPANEL.LM2");
    std::filesystem::create_directory("CTLPANEL.LM2");
    testing::internal::CaptureStderr();
    load_control_panel();
    save_control_panel();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, log.find("Warning: Couldn't read the control-panel file CTLPANEL.LM2: "));
    EXPECT_NE(std::string::npos, log.find("; it will be left as it is.\n"));
    EXPECT_EQ(0x1D, controls.key_button1);
    EXPECT_TRUE(std::filesystem::is_directory("CTLPANEL.LM2"));

    // Without read permission but with write permission: only the reader's care keeps it.
    std::filesystem::remove("CTLPANEL.LM2");
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    const std::vector<uint8_t> kept = write_ctlpanel(p);
    write_panel(kept);
    ASSERT_EQ(chmod("CTLPANEL.LM2", 0200), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown("CTLPANEL.LM2", 65534, 65534), 0);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        load_control_panel();
        const bool defaults = controls.key_button1 == 0x1D && controls.ctlpanel_unreadable;
        save_control_panel();
        _exit(defaults ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(90, WEXITSTATUS(status)) << "could not drop root's privileges";
    EXPECT_EQ(0, WEXITSTATUS(status));
    ASSERT_EQ(chmod("CTLPANEL.LM2", 0644), 0);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), read_file("CTLPANEL.LM2"));
}

TEST(HostQuitHook, RunsBeforeTheEndOnce) {
    // The outer quit asks for code 3 and the hook quits with 4. Code 4 and a single printed line
    // show that the hook ran once and its own quit won.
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
