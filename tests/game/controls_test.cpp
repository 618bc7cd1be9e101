// Control input: the keyboard's direction rules, the mouse's steps and recentring, the joystick's
// thresholds; demo recording, saving, loading and playback to the end of its data; the two
// random sources.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cquarrions_gfx/video.h"
#include "episode_data/binding.h"
#include "game/controls.h"
#include "game/level.h"
#include "pc/console.h"
#include "pc/input.h"
#include "startup/episodes.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"
#include "support/fatal_screen.h"

namespace {

// Feeds the global input and controls state to read_control and checks the direction and buttons
// it returns, for keyboard, mouse, joystick and demo playback. Directions run clockwise from 0 for
// north to 7 for north-west, and 8 means no movement. The demo tests follow one path: record
// through read, save_demo, demo_file_size, load_demo, then read again until abort_game is set. The
// random sources have their own fixture, which points the episode binding at tables built in the
// test.
enum : uint8_t {
    UP = 0x48,
    PGUP = 0x49,
    RIGHT = 0x4D,
    PGDN = 0x51,
    DOWN = 0x50,
    END = 0x4F,
    LEFT = 0x4B,
    HOME = 0x47,
    CTRL = 0x1D,
    ALT = 0x38,
};

class Controls : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        controls_reset();
        std::memset(input.key_down, 0, sizeof input.key_down);
        input.mouse_buttons = 0;
        // The mouse's rest point: at 320, 100 neither axis gives a step.
        input.mouse_x = 320;
        input.mouse_y = 100;
        std::memset(input.joy_axes, 0, sizeof input.joy_axes);
        input.joy_buttons = 0;
        set_data_ext(EPISODE_1);
    }
    void TearDown() override {
        controls_reset();
        ScratchDir::TearDown();
    }
    static ControlState read() {
        // 99 is no valid direction or button value, so a field that read_control fails to set
        // shows up in the comparisons.
        ControlState s{99, 99, 99};
        read_control(s, 1);
        return s;
    }
    static void hold(std::initializer_list<uint8_t> keys) {
        // The given keys replace the held set instead of adding to it, so keys from an earlier
        // call are released.
        std::memset(input.key_down, 0, sizeof input.key_down);
        for (uint8_t k : keys)
            input.key_down[k] = 1;
    }
};

TEST_F(Controls, DirectionTableFromSteps) {
    const uint16_t expected[3][3] = {{7, 0, 1}, {6, 8, 2}, {5, 4, 3}}; // [dy + 1][dx + 1]
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(direction_from_steps(dx, dy), expected[dy + 1][dx + 1]);
}

TEST_F(Controls, KeyboardDirectionsWithTheGamesOverrides) {
    struct Case {
        const char* what;
        std::vector<uint8_t> keys;
        uint16_t direction;
    };
    // Of two opposite arrows, south and west win. A held diagonal key discards what the arrows
    // say: down and left alone give 5, but with PGUP added the result is 1. Among several diagonal
    // keys one decides, and END beats the other three.
    const Case cases[] = {
        {"nothing held", {}, 8},
        {"up", {UP}, 0},
        {"right", {RIGHT}, 2},
        {"up and right make north-east", {UP, RIGHT}, 1},
        {"down and left make south-west", {DOWN, LEFT}, 5},
        {"north and south together give south", {UP, DOWN}, 4},
        {"west and east together give west", {LEFT, RIGHT}, 6},
        {"the north-east key", {PGUP}, 1},
        {"the north-west key overrides the north-east key", {PGUP, HOME}, 7},
        {"north-east and south-east keys give south-east", {PGUP, PGDN}, 3},
        {"a diagonal key overrides the arrows", {DOWN, LEFT, PGUP}, 1},
        {"the south-west key alone decides", {END, PGUP, HOME, PGDN, UP, RIGHT}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(input.key_down, 0, sizeof input.key_down);
        for (uint8_t k : c.keys)
            input.key_down[k] = 1;
        const ControlState s = read();
        EXPECT_EQ(s.direction, c.direction);
        EXPECT_EQ(s.button1, 0);
        EXPECT_EQ(s.button2, 0);
    }
    hold({CTRL});
    EXPECT_EQ(read().button1, 1);
    EXPECT_EQ(read().button2, 0);
    hold({ALT, CTRL});
    EXPECT_EQ(read().button2, 1);

    // Rebound keys are used, the old ones no longer steer.
    controls.key_dir[2] = 0x20; // 'D'
    // key_dir is indexed by direction number, so entry 2 is the east key; the arrow no longer
    // counts once it is replaced.
    hold({RIGHT});
    EXPECT_EQ(read().direction, 8);
    hold({0x20});
    EXPECT_EQ(read().direction, 2);
}

TEST_F(Controls, MouseStepsAndRecentring) {
    controls.control_device[1] = DEVICE_MOUSE;
    const int s = controls.mouse_sensitivity; // 5
    struct Case {
        const char* what;
        int16_t x, y;
        uint16_t direction;
        int16_t x_after, y_after;
    };
    // Here h is (x - 320) / 2, and a step needs more than s = 5 in either direction. x = 332 gives
    // h = 6, a step east, and x drops by 10 to 322; x = 331 gives 5 and nothing moves. x = 309
    // gives -5.5, cut to -5; rounding down to -6 would wrongly step west. Vertically y - 100 is
    // used undivided, so 106 steps south and returns to 101.
    const Case cases[] = {
        {"at rest", 320, 100, 8, 320, 100},
        {"h = s + 1: east, pulled back by 2 s", int16_t(320 + 2 * s + 2), 100, 2, 320 + 2, 100},
        {"h = s: no step", int16_t(320 + 2 * s + 1), 100, 8, int16_t(320 + 2 * s + 1), 100},
        {"far left: west, pushed back by 2 s", 100, 100, 6, int16_t(100 + 2 * s), 100},
        {"h = -s rounds towards zero: no step", int16_t(320 - 2 * s - 1), 100, 8, int16_t(320 - 2 * s - 1),
         100},
        {"down by s: no step", 320, int16_t(100 + s), 8, 320, int16_t(100 + s)},
        {"down by s + 1: south, pulled back by s", 320, int16_t(100 + s + 1), 4, 320, 101},
        {"up and right: north-east", 400, 50, 1, int16_t(400 - 2 * s), int16_t(50 + s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.mouse_x = c.x;
        input.mouse_y = c.y;
        // Reads exactly once per case, because a read that steps also moves the stored mouse
        // position; from x = 100 a second read would go on from 110.
        EXPECT_EQ(read().direction, c.direction);
        EXPECT_EQ(input.mouse_x, c.x_after);
        EXPECT_EQ(input.mouse_y, c.y_after);
    }
    input.mouse_x = 320;
    input.mouse_y = 100;
    input.mouse_buttons = 1;
    EXPECT_EQ(read().button1, 1);
    input.mouse_buttons = 2 | 4;
    const ControlState b = read();
    EXPECT_EQ(b.button1, 0);
    EXPECT_EQ(b.button2, 1);
}

TEST_F(Controls, JoysticksThresholdsAndAMissingStick) {
    // Joystick 1 with the default thresholds 20 and 60; joystick 2 calibrated otherwise.
    controls.joy_x_left[2] = 100;
    // The threshold arrays are indexed by joystick number, so entry 2 belongs to joystick 2,
    // whichever player uses it.
    controls.joy_x_right[2] = 300;
    controls.joy_y_up[2] = 100;
    controls.joy_y_down[2] = 300;
    struct Case {
        const char* what;
        uint16_t device;
        uint16_t x, y;
        uint8_t buttons;
        ControlState expected;
    };
    // The comparisons are strict: 60, 20 lies on both thresholds and stays centred, while 61, 19
    // is past both and gives north-east. In the case with x = 501, y = 0 alone would mean north,
    // but one reading out of range centres the whole stick. Button bits 1 and 2 belong to joystick
    // 1, 4 and 8 to joystick 2.
    const Case cases[] = {
        {"centred", DEVICE_JOY1, 40, 40, 0, {8, 0, 0}},
        {"on the thresholds: still centred", DEVICE_JOY1, 60, 20, 0, {8, 0, 0}},
        {"past right and up", DEVICE_JOY1, 61, 19, 0, {1, 0, 0}},
        {"left and down", DEVICE_JOY1, 0, 250, 1, {5, 1, 0}},
        {"a reading above 500 means centred, buttons still work", DEVICE_JOY1, 501, 0, 2, {8, 0, 1}},
        {"joystick 2 reads its own axes and buttons", DEVICE_JOY2, 250, 250, 4 | 8, {8, 1, 1}},
        {"joystick 1's buttons do not count for joystick 2", DEVICE_JOY2, 250, 250, 1 | 2, {8, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controls.control_device[1] = c.device;
        // Joystick 1 uses axes 0 and 1, joystick 2 uses 2 and 3. Below, 2 - base and 3 - base pick
        // the other pair, so reading the wrong stick would turn the result north-west.
        const int base = c.device == DEVICE_JOY1 ? 0 : 2;
        input.joy_axes[base] = c.x;
        input.joy_axes[base + 1] = c.y;
        input.joy_axes[2 - base] = 0; // the other stick hard left and up
        input.joy_axes[3 - base] = 0;
        input.joy_buttons = c.buttons;
        const ControlState s = read();
        EXPECT_EQ(s.direction, c.expected.direction);
        EXPECT_EQ(s.button1, c.expected.button1);
        EXPECT_EQ(s.button2, c.expected.button2);
    }
    controls.control_device[1] = DEVICE_JOY2;
    // One unit past joystick 2's own limits gives north-east. With joystick 1's thresholds of 20
    // and 60, 99 would count as down and the result would be south-east.
    input.joy_axes[2] = 301;
    input.joy_axes[3] = 99;
    EXPECT_EQ(read().direction, 1);
}

TEST_F(Controls, ARecordedDemoPlaysBackTheSameStatesThenEnds) {
    const std::vector<std::vector<uint8_t>> frames = {
        {}, {RIGHT}, {RIGHT, CTRL}, {UP, ALT}, {END}, {CTRL, ALT}, {HOME}, {}, {DOWN, RIGHT},
    };
    controls.demo_mode = DEMO_RECORDING;
    // Byte 0 of a demo holds the level number, here 7, so recorded frames start at index 1.
    controls.demo_ptr = 1;
    controls.demo_buffer[0] = 7;
    std::vector<ControlState> recorded;
    for (const auto& held : frames) {
        std::memset(input.key_down, 0, sizeof input.key_down);
        for (uint8_t k : held)
            input.key_down[k] = 1;
        recorded.push_back(read());
    }
    EXPECT_EQ(controls.demo_ptr, 1 + frames.size());
    // Each frame is one byte, the direction shifted left by two with the button bits below. The
    // third frame lands at index 1 + 2 = 3 as 2 * 4 + 1 = 9.
    EXPECT_EQ(controls.demo_buffer[3], (2 << 2) | 1) << "east with button 1";
    save_demo(4);
    EXPECT_EQ(controls.demo_mode, DEMO_OFF);
    EXPECT_EQ(read_file("DEMO4.LM1").size(), 1 + frames.size());

    // Overwrites the recording, so that playback can match only if load_demo really brought the
    // bytes back from the file.
    std::memset(controls.demo_buffer, 0xAA, sizeof controls.demo_buffer);
    const long size = demo_file_size(4);
    ASSERT_EQ(size, long(1 + frames.size()));
    // The caller sets demo_end before loading; load_demo works with that size.
    controls.demo_end = uint16_t(size);
    load_demo(4);
    EXPECT_EQ(controls.demo_mode, DEMO_PLAYING);
    EXPECT_EQ(level_state.level_number, 7);
    hold({LEFT, ALT}); // the devices are not read while playing
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const ControlState s = read();
        EXPECT_EQ(s.direction, recorded[i].direction);
        EXPECT_EQ(s.button1, recorded[i].button1);
        EXPECT_EQ(s.button2, recorded[i].button2);
    }
    EXPECT_EQ(controls.abort_game, 0);
    // Nine frames and the level byte leave demo_ptr at 10, equal to demo_end. This tenth read
    // therefore sets abort_game to 2 and returns zeros; direction 0 here is not a move north.
    const ControlState end = read();
    EXPECT_EQ(controls.abort_game, 2);
    EXPECT_EQ(end.direction, 0);
    EXPECT_EQ(end.button1, 0);
    EXPECT_EQ(end.button2, 0);
    EXPECT_EQ(controls.demo_ptr, 1 + frames.size()) << "nothing read past the data";
}

TEST_F(Controls, DemoFilesOfOddSizes) {
    struct Case {
        const char* what;
        size_t file_size;
        uint16_t caller_end; // what the caller took as the file's size
        uint16_t reads_before_end;
    };
    // The level byte takes one place, so the reads before the end are the usable size less one:
    // 5001 gives 5000. In the last case the end of 200 must shrink to the 10 bytes really loaded,
    // giving 9.
    const Case cases[] = {
        {"a file of one byte ends at the first read", 1, 1, 0},
        {"an empty file", 0, 0, 0},
        {"a file longer than the buffer is used as far as it holds", 6000, 5001, 5000},
        {"a file shorter than the caller was told", 10, 200, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fill byte is 8, east with no buttons, so a correct read returns direction 2. The
        // first byte becomes level 3.
        std::string bytes(c.file_size, char(2 << 2));
        if (!bytes.empty()) bytes[0] = 3;
        write_file("DEMO2.LM1", bytes);
        controls.demo_end = c.caller_end;
        load_demo(2);
        // The case before the empty file left level 3 behind, so 0 shows that no stale level is
        // kept.
        EXPECT_EQ(level_state.level_number, c.file_size ? 3 : 0);
        // The previous case ended with abort_game at 2; left set, it would stop the loop below at
        // its first read.
        controls.abort_game = 0;
        uint16_t reads = 0;
        // The bound ends the loop even if playback never reports its end; no case expects more
        // than 5000 reads.
        while (reads <= 5001) {
            const ControlState s = read();
            if (controls.abort_game) break;
            EXPECT_EQ(s.direction, 2);
            ++reads;
        }
        EXPECT_EQ(controls.abort_game, 2);
        EXPECT_EQ(reads, c.reads_before_end);
    }
    EXPECT_EQ(demo_file_size(8), -1);
}

// Body of the death test, run in the child process. Exit code 3 differs from the expected 0, so if
// read_control returned instead of stopping the program, the test would fail.
void record_past_the_end() {
    test_state::prepare_fatal_screen_child();
    ControlState s;
    read_control(s, 1);
    std::exit(3); // not reached
}

TEST_F(Controls, RecordingPastTheBufferIsAFatalError) {
    // In this style the child starts the test program afresh and runs this test up to EXPECT_EXIT,
    // so the recording mode and the full buffer set up below exist there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    controls.demo_mode = DEMO_RECORDING;
    // The last free index. The read stores its byte there and moves demo_ptr to the buffer size,
    // where the next byte would fall outside.
    controls.demo_ptr = DEMO_BUFFER_SIZE - 1;
    read(); // the last byte still fits
    EXPECT_EQ(controls.demo_ptr, DEMO_BUFFER_SIZE);
    EXPECT_EXIT(record_past_the_end(), ::testing::ExitedWithCode(0), "console: \\[Demo buffer overflow  ");
}

// Owns the tables that the episode binding points to while a test runs. TearDown resets the
// binding, so no pointer to them remains once the fixture is destroyed.
class RandomSources : public ::testing::Test {
protected:
    uint8_t table[256];
    uint8_t seeds[34];
    void SetUp() override {
        // The values fall as the index rises, so a drawn value names its entry: 254 can come only
        // from entry 1.
        for (int i = 0; i < 256; ++i)
            table[i] = uint8_t(255 - i);
        // Seventeen 16-bit seeds from 1000 to 17000, low byte first: 1000 is 0x03E8 and is stored
        // as E8, 03.
        for (int k = 0; k < 17; ++k) {
            const uint16_t w = uint16_t((k + 1) * 1000);
            seeds[2 * k] = uint8_t(w);
            seeds[2 * k + 1] = uint8_t(w >> 8);
        }
        episode_binding.random_table = table;
        episode_binding.random_seed_table.bytes = seeds;
    }
    void TearDown() override {
        episode_binding_reset();
        random_numbers_reset();
    }
};

TEST_F(RandomSources, TheTableWalkStartsAtEntryOneAndWraps) {
    seed_random_byte(false);
    EXPECT_EQ(random_byte(), 254) << "entry 1";
    EXPECT_EQ(random_byte(), 253);
    // Two draws are done; 252 more use up entries 3 to 254, which leaves entry 255 next and then
    // the wrap to entry 0.
    for (int i = 0; i < 252; ++i)
        random_byte();
    EXPECT_EQ(random_byte(), 0) << "entry 255";
    EXPECT_EQ(random_byte(), 255) << "entry 0";
}

TEST_F(RandomSources, TheAdditiveGeneratorFromTheEpisodesSeeds) {
    // Seeds w[k] = 1000 k. The seed's own draw: w[17] = 17000 + 5000 + 1, w[0] = 22001.
    random_seed(false);
    // Entries 1 to 17 hold the seeds and entry 0 the running sum. Seeding already makes one draw,
    // which moves the two positions from 17 and 5 down to 16 and 4.
    EXPECT_EQ(random_numbers.random_state[17], 22001);
    EXPECT_EQ(random_numbers.random_state[0], 22001);
    EXPECT_EQ(random_numbers.random_i, 16);
    EXPECT_EQ(random_numbers.random_j, 4);
    // w[16] = 16000 + 4000 + 1, w[0] = 42002; mask 511 for 300: 42002 & 511 = 18.
    EXPECT_EQ(random_next(300), 18);
    // w[15] = 15000 + 3000 + 1, w[0] = 60003; mask 0x7FFF: 27235 is above 0x4000, halved.
    EXPECT_EQ(random_next(0x4000), 13617);

    // The positions wrap from 1 to 17.
    random_seed(false);
    // Forty draws take both positions past the wrap at least twice.
    for (int i = 0; i < 40; ++i) {
        random_next(5);
        EXPECT_GE(random_numbers.random_i, 1);
        EXPECT_LE(random_numbers.random_i, 17);
        // Adding 17 keeps the difference positive after one position has wrapped: with 4 and 9, (4
        // + 17 - 9) % 17 is 12, the same as for 16 and 4.
        EXPECT_EQ((random_numbers.random_i + 17 - random_numbers.random_j) % 17, 12)
            << "the two positions keep their distance";
    }

    // Results never exceed the range.
    random_seed(false);
    // The range is inclusive, so random_next(1) must produce both 0 and 1 over the run.
    bool seen[2] = {false, false};
    for (int i = 0; i < 2000; ++i) {
        const uint16_t one = random_next(1);
        ASSERT_LE(one, 1);
        seen[one] = true;
        ASSERT_LE(random_next(300), 300);
        // A power of two as the range: the mask has to cover 128 itself, so masked values can
        // exceed it and must be brought down.
        ASSERT_LE(random_next(128), 128);
    }
    EXPECT_TRUE(seen[0] && seen[1]);

    // A fixed seed gives the same sequence every time; the clock seed changes it.
    random_seed(false);
    std::vector<uint16_t> a, b;
    for (int i = 0; i < 20; ++i)
        a.push_back(random_next(1000));
    // Seeding again must restore the seeds, the sum and both positions, or the second run would
    // carry on from the first.
    random_seed(false);
    for (int i = 0; i < 20; ++i)
        b.push_back(random_next(1000));
    EXPECT_EQ(a, b);
}

} // namespace
