// The per-frame control state from the emulated keyboard, mouse or joystick, or from a demo;
// demo recording; the control setup's fields.
#include "game/controls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "episode_data/binding.h"
#include "episode_data/ctlpanel_format.h"
#include "game/actors.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/level_loop.h"
#include "game/player.h"
#include "game/text_window.h"
#include "pc/input.h"
#include "pc/scan_codes.h"
#include "pc/speaker.h"
#include "startup/bytes.h"
#include "startup/host.h"

// Turns the chosen input device, or a demo's stored bytes, into a ControlState, one per
// read_control call. The device, thresholds and key codes live in the shared controls object,
// which the control-panel functions fill at load and write back at quit. A demo holds nothing but
// the start level and those control states, so playing and recording both begin with the same
// reset of seeds, score and player state. While recording, read_control appends what the device
// gave; while playing, it takes the next byte and leaves the devices alone.
ControlsState controls;

namespace {

// Mouse position at rest on the driver's 640 by 200 grid.
constexpr int mouse_rest_x = 320, mouse_rest_y = 100;
// A joystick axis reading above this means no stick is plugged in on that port.
constexpr int joy_absent_reading = 500;

// The mask keeps the index within 0 to 127, whatever byte a key binding holds.
bool held(uint8_t scan) { return input.key_down[scan & 0x7F] != 0; }

// Diagonal keys overwrite the steps of the straight keys, and a later test beats an earlier one.
// Up and right held together give dx 1, dy -1 and so direction 1, the same as the single
// north-east key. The south-west key bypasses the steps and wins over all the others.
void read_keyboard(ControlState& s) {
    int dy = held(controls.key_dir[4]) ? 1 : held(controls.key_dir[0]) ? -1 : 0; // south wins over north
    int dx = held(controls.key_dir[6]) ? -1 : held(controls.key_dir[2]) ? 1 : 0; // west wins over east
    if (held(controls.key_dir[1])) dx = 1, dy = -1;
    if (held(controls.key_dir[7])) dx = -1, dy = -1;
    if (held(controls.key_dir[3])) dx = 1, dy = 1;
    s.direction = held(controls.key_dir[5]) ? 5 : direction_from_steps(dx, dy);
    s.button1 = held(controls.key_button1) ? 1 : 0;
    s.button2 = held(controls.key_button2) ? 1 : 0;
}

// The DOS game read the mouse driver's position and moved it back towards the resting point
// by what it used, so that motion turns into steps at a rate set by the sensitivity.
void read_mouse(ControlState& s) {
    // The horizontal distance is halved because a column counts half as much as a row on this
    // grid, so using up one step takes 2 * sens columns but only sens rows. With sensitivity 5 and
    // mouse_x 340, h is 10: the result is a step right and mouse_x drops to 330. On the next call
    // h is 5, which is not above 5, so there is no step.
    const int sens = controls.mouse_sensitivity;
    s.button1 = input.mouse_buttons & 1;
    s.button2 = (input.mouse_buttons >> 1) & 1;
    int dx = 0, dy = 0;
    const int h = (input.mouse_x - mouse_rest_x) / 2;
    if (h > sens) {
        dx = 1;
        input.mouse_x = int16_t(input.mouse_x - 2 * sens);
    } else if (h < -sens) {
        dx = -1;
        input.mouse_x = int16_t(input.mouse_x + 2 * sens);
    }
    const int v = input.mouse_y - mouse_rest_y;
    if (v > sens) {
        dy = 1;
        input.mouse_y = int16_t(input.mouse_y - sens);
    } else if (v < -sens) {
        dy = -1;
        input.mouse_y = int16_t(input.mouse_y + sens);
    }
    s.direction = direction_from_steps(dx, dy);
}

// j is 1 or 2. The axes and buttons are packed in pairs from 0, hence j - 1, while the threshold
// arrays are indexed by j itself.
void read_joystick(ControlState& s, int j) {
    int x = input.joy_axes[2 * (j - 1)];
    int y = input.joy_axes[2 * (j - 1) + 1];
    if (x > joy_absent_reading || y > joy_absent_reading) {
        // One above the lower threshold is neither below it nor above the upper one. With the
        // default 20 and 60 the value is 21. One absent axis centres both.
        x = controls.joy_x_left[j] + 1; // centred: no direction
        y = controls.joy_y_up[j] + 1;
    }
    const int dx = x > controls.joy_x_right[j] ? 1 : x < controls.joy_x_left[j] ? -1 : 0;
    const int dy = y > controls.joy_y_down[j] ? 1 : y < controls.joy_y_up[j] ? -1 : 0;
    s.direction = direction_from_steps(dx, dy);
    // Bits 0 and 1 are the buttons of joystick 1, bits 2 and 3 those of joystick 2.
    s.button1 = (input.joy_buttons >> (2 * (j - 1))) & 1;
    s.button2 = (input.joy_buttons >> (2 * (j - 1) + 1)) & 1;
}

// What a demo and a recording start from: fixed seeds, no buttons carried over, a fresh score,
// the player at the map's origin until the spawner places him.
void reset_for_demo() {
    // A demo stores no random numbers, so a replay matches its recording only if both start from
    // the same position in the table and the same generator seed.
    random_numbers.random_table_index = 0;
    random_seed(false);
    player_state.prev_jump = player_state.prev_pogo = 0;
    game_state.score = 0;
    game_state.life_base = 0;
    actor_tables.actors[0].x = actor_tables.actors[0].y = 0;
}

} // namespace

void controls_reset() { controls = ControlsState{}; }

void control_setup_defaults() {
    // The program-start values are those of a missing control-panel file: the keyboard for
    // player 1, the arrows and the six-key block, Ctrl and Alt.
    static const ControlsState defaults;
    // Only the setup fields are copied. Assigning the whole struct, as controls_reset does, would
    // also wipe the demo buffer and abort_game.
    ControlsState& c = controls;
    for (int j = 1; j <= 2; ++j) {
        c.control_device[j] = defaults.control_device[j];
        c.joy_x_left[j] = defaults.joy_x_left[j];
        c.joy_y_up[j] = defaults.joy_y_up[j];
        c.joy_x_right[j] = defaults.joy_x_right[j];
        c.joy_y_down[j] = defaults.joy_y_down[j];
    }
    c.mouse_sensitivity = defaults.mouse_sensitivity;
    std::memcpy(c.key_dir, defaults.key_dir, sizeof c.key_dir);
    c.key_button1 = defaults.key_button1;
    c.key_button2 = defaults.key_button2;
}

namespace {

// The inverse of controls_from_panel: a setting added to one must be added to the other, or it is
// lost between saving and loading. The sound switch is the one value that comes from the speaker
// and not from controls.
ControlPanel panel_from_controls() {
    ControlPanel p;
    p.sound_enabled = speaker.sound_enabled ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        p.control_device[i] = controls.control_device[i];
        p.joy_x_left[i] = controls.joy_x_left[i];
        p.joy_y_up[i] = controls.joy_y_up[i];
        p.joy_x_right[i] = controls.joy_x_right[i];
        p.joy_y_down[i] = controls.joy_y_down[i];
    }
    p.mouse_sensitivity = controls.mouse_sensitivity;
    std::memcpy(p.key_dir, controls.key_dir, sizeof p.key_dir);
    p.key_button1 = controls.key_button1;
    p.key_button2 = controls.key_button2;
    return p;
}

void controls_from_panel(const ControlPanel& p) {
    sound_set_enabled(p.sound_enabled != 0);
    for (int i = 0; i < 3; ++i) {
        controls.control_device[i] = p.control_device[i];
        controls.joy_x_left[i] = p.joy_x_left[i];
        controls.joy_y_up[i] = p.joy_y_up[i];
        controls.joy_x_right[i] = p.joy_x_right[i];
        controls.joy_y_down[i] = p.joy_y_down[i];
    }
    controls.mouse_sensitivity = p.mouse_sensitivity;
    std::memcpy(controls.key_dir, p.key_dir, sizeof p.key_dir);
    controls.key_button1 = p.key_button1;
    controls.key_button2 = p.key_button2;
}

} // namespace

void load_control_panel() {
    char name[32];
    ctlpanel_file_name(episode_binding.data_ext, name, sizeof name);
    controls.ctlpanel_unreadable = false;
    std::vector<uint8_t> data;
    const UserFileRead read = read_user_file(name, CTLPANEL_SIZE, data);
    if (read == UserFileRead::READ) {
        // A short file is used as far as it goes; the rest keeps what the controls held.
        ControlPanel p = panel_from_controls();
        const size_t used = read_ctlpanel(data.data(), data.size(), p);
        if (used < CTLPANEL_SIZE)
            host_log(LOG_WARNING, "The control-panel file %s is short (%zu of %d bytes)\n", name, data.size(),
                     int(CTLPANEL_SIZE));
        if (const int replaced = sanitize_ctlpanel(p))
            host_log(LOG_WARNING,
                     "The control-panel file %s is damaged: %d values replaced by their defaults\n", name,
                     replaced);
        controls_from_panel(p);
        return;
    }
    if (read == UserFileRead::UNREADABLE) {
        // It still holds the player's setup: played with the defaults, never written over.
        controls.ctlpanel_unreadable = true;
        host_log(LOG_WARNING, "Couldn't read the control-panel file %s: %s; it will be left as it is.\n",
                 name, std::strerror(errno));
    }
    control_setup_defaults();
    sound_set_enabled(true);
}

void save_control_panel() {
    if (controls.ctlpanel_unreadable) return;
    char name[32];
    ctlpanel_file_name(episode_binding.data_ext, name, sizeof name);
    const std::vector<uint8_t> data = write_ctlpanel(panel_from_controls());
    if (write_user_file(name, data.data(), data.size()) == UserFileWrite::FAILED)
        host_log(LOG_WARNING, "Could not write the control-panel file %s\n", name);
}

void set_player_device(uint16_t device) { controls.control_device[1] = device; }

// Numbers outside 0 to 9 change nothing.
void set_key_binding(int n, uint8_t scan) {
    if (n >= 0 && n < 8)
        controls.key_dir[n] = scan;
    else if (n == 8)
        controls.key_button1 = scan;
    else if (n == 9)
        controls.key_button2 = scan;
}

void set_joystick_calibration(int j, int x1, int y1, int x2, int y2) {
    if (j < 1 || j > 2) return;
    controls.control_device[1] = DEVICE_JOY1;
    // Corner readings of 10 and 90 give dx 20 and so thresholds of 30 and 70. The middle half of
    // the range then counts as centred.
    const int dx = (x2 - x1) / 4, dy = (y2 - y1) / 4; // rounded towards zero
    controls.joy_x_left[j] = int16_t(x1 + dx);
    controls.joy_x_right[j] = int16_t(x2 - dx);
    controls.joy_y_up[j] = int16_t(y1 + dy);
    controls.joy_y_down[j] = int16_t(y2 - dy);
}

uint16_t direction_from_steps(int dx, int dy) {
    static const uint8_t table[9] = {7, 0, 1, 6, 8, 2, 5, 4, 3};
    // The index runs through a 3 by 3 grid row by row: (-1, -1) gives 0 and direction 7, (0, 0)
    // gives 4 and direction 8, (1, 1) gives 8 and direction 3. Steps beyond -1 to 1 would index
    // outside the table or land in the wrong row.
    return table[dx + 3 * dy + 4];
}

// Every call uses up or adds one demo byte, so a replay stays in step only if the game makes the
// same calls in the same order as during recording. Playback ignores the player index and the
// device.
void read_control(ControlState& s, int player) {
    if (controls.demo_mode == DEMO_PLAYING) {
        if (controls.demo_ptr >= controls.demo_end || controls.demo_ptr >= DEMO_BUFFER_SIZE) {
            controls.abort_game = 2;
            s = ControlState{0, 0, 0};
            return;
        }
        // Bits 2 to 5 hold the direction, bit 1 button 2 and bit 0 button 1. Byte 13 is direction
        // 3 with button 1 down; byte 32 is direction 8 with no button.
        const uint8_t b = controls.demo_buffer[controls.demo_ptr++];
        s.direction = (b >> 2) & 15;
        s.button1 = b & 1;
        s.button2 = (b >> 1) & 1;
        return;
    }
    const uint16_t device =
        (player >= 0 && player <= 2) ? controls.control_device[player] : uint16_t(DEVICE_KEYBOARD);
    switch (device) {
    case DEVICE_MOUSE:
        read_mouse(s);
        break;
    case DEVICE_JOY1:
        read_joystick(s, 1);
        break;
    case DEVICE_JOY2:
        read_joystick(s, 2);
        break;
    default: // the keyboard, also for a device number no setup screen writes
        read_keyboard(s);
        break;
    }
    if (controls.demo_mode == DEMO_RECORDING) {
        // demo_ptr is the next free index. After the level byte there is room for 5000 states.
        if (controls.demo_ptr >= DEMO_BUFFER_SIZE) stop_with_message("Demo buffer overflow");
        controls.demo_buffer[controls.demo_ptr++] =
            uint8_t((s.direction << 2) | (s.button2 << 1) | s.button1);
    }
}

void demo_file_name(int n, char* name, size_t size) {
    std::snprintf(name, size, "DEMO%d.%s", n, episode_binding.data_ext);
}

long demo_file_size(int n) {
    char name[32];
    demo_file_name(n, name, sizeof name);
    FILE* f = std::fopen(name, "rb");
    if (!f) return -1;
    long size = -1;
    // An empty file gives 0, while a failed seek gives -1 just as a file that does not open does.
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::fclose(f);
    return size;
}

void load_demo(int n) {
    char name[32];
    demo_file_name(n, name, sizeof name);
    // Clearing first means that a missing or short file leaves zeros and not the bytes of an
    // earlier demo.
    std::memset(controls.demo_buffer, 0, sizeof controls.demo_buffer);
    size_t got = 0;
    if (FILE* f = std::fopen(name, "rb")) {
        // A longer file is used as far as the buffer holds.
        got = std::fread(controls.demo_buffer, 1, sizeof controls.demo_buffer, f);
        std::fclose(f);
    }
    // Playback never goes past the data actually read, whatever size the caller saw.
    if (controls.demo_end > got) controls.demo_end = uint16_t(got);
    level_state.level_number = controls.demo_buffer[0];
    controls.demo_ptr = 1;
    controls.demo_mode = DEMO_PLAYING;
}

void save_demo(int n) {
    char name[32];
    demo_file_name(n, name, sizeof name);
    const size_t length =
        controls.demo_ptr < DEMO_BUFFER_SIZE ? size_t(controls.demo_ptr) : size_t(DEMO_BUFFER_SIZE);
    if (write_user_file(name, controls.demo_buffer, length) == UserFileWrite::FAILED)
        host_log(LOG_WARNING, "Could not write the demo file %s\n", name);
    controls.demo_mode = DEMO_OFF;
}

bool play_demo(int n) {
    const long size = demo_file_size(n);
    if (size < 0) return false;
    // Must come before load_demo, which can lower demo_end but does not raise it.
    controls.demo_end = uint16_t(size < DEMO_BUFFER_SIZE ? size : long(DEMO_BUFFER_SIZE));
    load_demo(n);
    // A demo that ran out of data leaves abort_game at 2, so it is cleared before the next level
    // is played.
    controls.abort_game = 0;
    reset_for_demo();
    play_level(level_state.level_number);
    controls.demo_mode = DEMO_OFF;
    reset_new_game();
    return true;
}

int record_demo() {
    expand_window(26, 1);
    print_string("Choose a level (1-99):");
    clear_keys();
    char typed[3] = {0, 0, 0};
    if (!input_line(typed, 2)) return 0;
    int level = 0;
    // Reading stops at the first character that is not a digit: "7" gives 7, "42" gives 4 * 10 +
    // 2.
    for (int i = 0; i < 2 && typed[i] >= '0' && typed[i] <= '9'; ++i)
        level = level * 10 + (typed[i] - '0');

    controls.demo_mode = DEMO_RECORDING;
    controls.demo_ptr = 1;
    level_state.level_number = uint16_t(level);
    controls.demo_buffer[0] = uint8_t(level);
    reset_for_demo();
    controls.abort_game = 0;
    play_level(level);

    level_fade_in();
    clear_keys();
    expand_window(23, 1);
    print_string("Save as demo #(0-9):");
    const int key = wait_key_blink() & 0xFF;
    // Any other key drops the recording. save_demo is then not called, so the mode has to be
    // switched off below as well.
    if (key >= '0' && key <= '9') save_demo(key - '0');

    controls.demo_mode = DEMO_OFF;
    level_fade_out();
    playfield.scroll_x = 0x1000; // away from the title position, so that the menu fades in again
    load_level(90);
    reset_new_game();
    return 0;
}
