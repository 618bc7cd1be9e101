// Host input -> emulated input bindings and the mapper file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Kinds of emulated event a binding can drive.
enum BindingKind : int32_t {
    BIND_NONE = 0,
    BIND_KEY = 1,          // value: index into the key list (key_scan_codes)
    BIND_MOUSE_BUTTON = 2, // value: bit of mouse_buttons
    BIND_MOUSE_AXIS = 3,   // value: +1 right, -1 left, +2 down, -2 up
    BIND_JOY_BUTTON = 4,   // value: bit of joy_buttons
    BIND_JOY_AXIS = 5,     // value: +-n for joy_axes[n - 1], sign = direction
    BIND_HOST_ACTION = 6,  // value: HostAction
    BIND_MODIFIER = 7,     // value: bit of active_mods
};

enum HostAction { ACTION_SHUTDOWN = 1, ACTION_MOUSE_CAPTURE = 2, ACTION_FULLSCREEN = 3 };

// Required modifiers of a binding.
enum { MOD_1 = 1, MOD_2 = 2, MOD_3 = 4 };

struct Binding {
    int32_t kind;
    int32_t value;
    int32_t mods;
};
static_assert(sizeof(Binding) == 12, "a binding is three 32-bit fields");

constexpr int MAX_BINDINGS = 124;

struct BindingList {
    Binding bindings[MAX_BINDINGS];
    int32_t count;
};

// The emulated events in table order: 102 keys, mouse buttons, mouse directions, game-port
// buttons, game-port axes, host actions, modifiers.
struct EmulatedEvent {
    const char* name;
    int32_t kind;
    int32_t value;
};
constexpr int KEY_EVENT_COUNT = 102;
constexpr int EVENT_COUNT = 129;
extern const EmulatedEvent event_table[EVENT_COUNT];
extern const uint8_t key_scan_codes[KEY_EVENT_COUNT];    // PC scan code (set 1) per key event
extern const uint16_t key_default_syms[KEY_EVENT_COUNT]; // SDL 1.2 key symbol of the same key
// The first event listed for a kind and value, or null.
const EmulatedEvent* find_event(int kind, int value);

// Binding lists, one per host input.
constexpr int HOST_KEY_COUNT = 323; // SDL 1.2 key symbols 0..322
enum MouseDirection { MOUSE_RIGHT = 0, MOUSE_DOWN = 1, MOUSE_LEFT = 2, MOUSE_UP = 3 };
enum HatDirection { HAT_RIGHT = 0, HAT_LEFT = 1, HAT_DOWN = 2, HAT_UP = 3 };

struct JoystickLists {
    int buttons, axes, hats;
    std::vector<BindingList> button_lists; // one per button
    std::vector<BindingList> axis_lists;   // [2a] positive, [2a + 1] negative direction of axis a
    std::vector<BindingList> hat_lists;    // [4h + HatDirection]
};

// The mapper's state: the binding lists of every host input (all empty at start, no joysticks).
struct MapperState {
    BindingList key_lists[HOST_KEY_COUNT] = {};
    BindingList mouse_button_lists[3] = {}; // SDL buttons 1, 2, 3 (left, middle, right)
    BindingList mouse_axis_lists[4] = {};   // MouseDirection
    // One entry per open joystick, indexed like SDL's joystick numbers.
    std::vector<JoystickLists> joystick_lists;
};
extern MapperState mapper;

// Puts the mapper back as at program start: the joysticks it opened closed, every list gone
// or empty.
void mapper_reset();

// Identification of a host input (kind, joystick, value).
enum HostKind {
    HOST_NONE = 0,         // the empty position of the cycle
    HOST_KEY = 1,          // value: key symbol
    HOST_MOUSE_BUTTON = 2, // value: 0..2
    HOST_MOUSE_AXIS = 3,   // value: +1 right, +2 down, -1 left, -2 up
    HOST_JOY_BUTTON = 4,   // value: button
    HOST_JOY_AXIS = 5,     // value: +n / -n for the directions of axis n - 1
    HOST_JOY_HAT = 6,      // value: 1 + 2h right, -1 - 2h left, 2 + 2h down, -2 - 2h up
};
struct HostInput {
    int kind;
    int joystick;
    int value;
};

extern const char* const mapper_file_name; // "brambleby-lumo-mapper-sdl1_2.map"

// The mapper's part of the program start: keyboard layout, joysticks, the binding lists from the
// mapper file or the defaults. The emulated input state is the input module's (input_start).
void mapper_start();
bool load_mapping();
// What load_mapping does with the text of the file once it is read.
bool load_mapping_text(const std::string& text);
// False when the file could not be written.
bool save_mapping();
void default_mapping();

// Empties every binding list (the joysticks' lists stay, empty).
void clear_binding_lists();
// Creates the (empty) lists of one more joystick and returns its index. mapper_start calls it
// for every joystick SDL opens; tests call it to stand in for a joystick.
int add_joystick_lists(int buttons, int axes, int hats);
// Closes the joysticks mapper_start opened and forgets every joystick's lists.
void remove_joysticks();

BindingList* host_list(int kind, int joystick, int value);
BindingList* host_list(const HostInput& host);
void remove_binding(int kind, int value, const HostInput& host);
// With advance, walks the host inputs in the cycle order from the one after host until a
// list holds a binding of kind and value (host itself comes last); without, looks only at
// host. On success host becomes the input found.
Binding* find_binding(int kind, int value, HostInput& host, bool advance);
// Waits up to timeout_ms for the user to operate a host input and binds the event to it.
// On success host becomes the chosen input; otherwise it is left untouched. between_rounds
// (may be null) runs before each 1 ms sleep; the binding screens present their picture there.
Binding* capture_binding(int kind, int value, uint32_t timeout_ms, HostInput& host, void (*between_rounds)());

// One round of capture_binding: takes the pending events until one chooses a host input.
struct CaptureState {
    int mouse_x_sum;
    int mouse_y_sum;
};
// Returns true when a host input was chosen (its identification then in chosen). A window-close
// request ends the program.
bool capture_round(CaptureState& state, HostInput& chosen);
// The last step of capture_binding: the chosen input's binding of kind and value, appended
// (without modifiers) unless the list already holds one; null when the list is full.
Binding* bind_chosen_input(int kind, int value, const HostInput& chosen, HostInput& host);
