// The emulated keyboard, mouse and game port, and the event pump that fills them from host
// events through the binding lists of the mapper.
#include "pc/input.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cquarrions_gfx/video.h"
#include "mapper/mapper.h"
#include "pc/host_clock.h"
#include "pc/key_symbols.h"
#include "pc/screenshot.h"
#include "startup/host.h"
#include "startup/settings.h"

InputState input;

namespace {

// The pump's own state: the typematic repeat of the last key pressed and the decay of mouse
// motion (the mouse-direction bindings are released 10 ms after the last motion).
struct PumpState {
    uint8_t repeat_scan = 0;   // 0: no key repeats
    bool repeat_first = false; // the first repeat, 500 ms after the press, is still due
    uint32_t repeat_time = 0;  // host ms of the press or of the last repeat
    bool motion_seen = false;
    uint32_t motion_time = 0; // host ms of the last motion event
};
PumpState pump_state;

constexpr int PRESSED_ABOVE = 0x3FFF; // an input value above this counts as pressed
constexpr int FULL = 32767;           // keys, buttons and hats when pressed
constexpr int HIGHEST_KEY_SYM = 322;  // SDL 1.2 key symbols beyond this have no list
constexpr int MOUSE_MAX_X = 639;      // the mouse driver's 640x200 grid
constexpr int MOUSE_MAX_Y = 199;
constexpr int AXIS_MAX = 500; // game-port reading at full deflection

void apply_list(const BindingList& list, int v) {
    // Bound the count: a list is only ever filled through the mapper, but stay inside it.
    int n = list.count < MAX_BINDINGS ? list.count : MAX_BINDINGS;
    for (int i = 0; i < n; ++i)
        apply_binding(list.bindings[i], v);
}

void move_mouse(int16_t& position, int delta, int max) {
    int p = position + delta;
    if (p > max) p = max;
    if (p < 0) p = 0;
    position = static_cast<int16_t>(p);
}

JoystickLists* joystick(int which) {
    if (which < 0 || which >= static_cast<int>(mapper.joystick_lists.size())) return nullptr;
    return &mapper.joystick_lists[which];
}

void handle_joy_axis(const SDL_JoyAxisEvent& e) {
    JoystickLists* j = joystick(e.which);
    if (!j || e.axis >= j->axes) return;
    const BindingList& positive = j->axis_lists[2 * e.axis];
    const BindingList& negative = j->axis_lists[2 * e.axis + 1];
    int a = e.value;
    // The direction being left is released before the other one is applied.
    if (a >= 0) {
        apply_list(negative, 0);
        apply_list(positive, a);
    } else {
        apply_list(positive, 0);
        apply_list(negative, -a - 1);
    }
}

void handle_joy_hat(const SDL_JoyHatEvent& e) {
    JoystickLists* j = joystick(e.which);
    if (!j || e.hat >= j->hats) return;
    const BindingList* hat = &j->hat_lists[4 * e.hat];
    // A release always comes before the press of the opposite direction.
    if (e.value & SDL_HAT_LEFT) {
        apply_list(hat[HAT_RIGHT], 0);
        apply_list(hat[HAT_LEFT], FULL);
    } else {
        apply_list(hat[HAT_LEFT], 0);
        apply_list(hat[HAT_RIGHT], (e.value & SDL_HAT_RIGHT) ? FULL : 0);
    }
    if (e.value & SDL_HAT_UP) {
        apply_list(hat[HAT_DOWN], 0);
        apply_list(hat[HAT_UP], FULL);
    } else {
        apply_list(hat[HAT_UP], 0);
        apply_list(hat[HAT_DOWN], (e.value & SDL_HAT_DOWN) ? FULL : 0);
    }
}

void handle_joy_button(const SDL_JoyButtonEvent& e, int v) {
    JoystickLists* j = joystick(e.which);
    if (!j || e.button >= j->buttons) return;
    apply_list(j->button_lists[e.button], v);
}

void handle_mouse_motion(const SDL_MouseMotionEvent& e) {
    if (!input.mouse_grabbed) return;
    int dx = e.xrel, dy = e.yrel;
    apply_list(mapper.mouse_axis_lists[MOUSE_RIGHT], (dx > 0 ? dx : 0) * 4096);
    apply_list(mapper.mouse_axis_lists[MOUSE_DOWN], (dy > 0 ? dy : 0) * 4096);
    apply_list(mapper.mouse_axis_lists[MOUSE_LEFT], (dx < 0 ? -dx : 0) * 4096);
    apply_list(mapper.mouse_axis_lists[MOUSE_UP], (dy < 0 ? -dy : 0) * 4096);
    pump_state.motion_seen = true;
    pump_state.motion_time = host_ticks();
}

void handle_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Ctrl+F11 takes a screenshot; the press never reaches the bindings.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && (e.key.keysym.mod & KMOD_CTRL)) {
            take_screenshot();
            break;
        }
        if (static_cast<unsigned>(classic_key(e.key.keysym.sym)) <= HIGHEST_KEY_SYM)
            apply_list(mapper.key_lists[classic_key(e.key.keysym.sym)], e.type == SDL_KEYDOWN ? FULL : 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // In a window the first click only captures the mouse.
        if (!input.mouse_grabbed) {
            set_mouse_grab(true);
            break;
        }
        if (e.button.button >= 1 && e.button.button <= 3)
            apply_list(mapper.mouse_button_lists[e.button.button - 1], FULL);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button >= 1 && e.button.button <= 3)
            apply_list(mapper.mouse_button_lists[e.button.button - 1], 0);
        break;
    case SDL_MOUSEMOTION:
        handle_mouse_motion(e.motion);
        break;
    case SDL_JOYAXISMOTION:
        handle_joy_axis(e.jaxis);
        break;
    case SDL_JOYHATMOTION:
        handle_joy_hat(e.jhat);
        break;
    case SDL_JOYBUTTONDOWN:
        handle_joy_button(e.jbutton, FULL);
        break;
    case SDL_JOYBUTTONUP:
        handle_joy_button(e.jbutton, 0);
        break;
    case SDL_QUIT:
        host_quit(0, true);
    default:
        break;
    }
}

void repeat_key() {
    input.last_key = pump_state.repeat_scan | 0x80;
    input.key_down[pump_state.repeat_scan] = 1;
}

} // namespace

void apply_binding(const Binding& b, int v) {
    bool pressed = v > PRESSED_ABOVE;
    bool mods_held = (b.mods & input.active_mods) == b.mods;
    switch (b.kind) {
    case BIND_KEY: {
        if (b.value < 0 || b.value >= KEY_EVENT_COUNT) return;
        uint8_t s = key_scan_codes[b.value];
        if (pressed && mods_held) {
            input.key_down[s] = 1;
            input.last_key = s | 0x80;
            pump_state.repeat_scan = s;
            pump_state.repeat_first = true;
            pump_state.repeat_time = host_ticks();
        } else {
            input.key_down[s] = 0;
            if (pump_state.repeat_scan == s) pump_state.repeat_scan = 0;
        }
        break;
    }
    case BIND_MOUSE_BUTTON:
        if (pressed && mods_held)
            input.mouse_buttons |= b.value;
        else
            input.mouse_buttons &= ~b.value;
        break;
    case BIND_MOUSE_AXIS: {
        int d = v / 4096;
        switch (b.value) {
        case 1:
            move_mouse(input.mouse_x, d, MOUSE_MAX_X);
            break;
        case 2:
            move_mouse(input.mouse_y, d, MOUSE_MAX_Y);
            break;
        case -1:
            move_mouse(input.mouse_x, -d, MOUSE_MAX_X);
            break;
        case -2:
            move_mouse(input.mouse_y, -d, MOUSE_MAX_Y);
            break;
        default:
            break;
        }
        break;
    }
    case BIND_JOY_BUTTON:
        if (pressed)
            input.joy_buttons |= b.value;
        else
            input.joy_buttons &= ~b.value;
        break;
    case BIND_JOY_AXIS: {
        int t = b.value;
        int n = t > 0 ? t : -t;
        if (n < 1 || n > 4) return;
        // 64-bit: mouse motion bound to an axis delivers distances far beyond 32767.
        int64_t r = t > 0 ? (int64_t(v) + 32768) * AXIS_MAX / 65535 : (32768 - int64_t(v)) * AXIS_MAX / 65535;
        if (r < 0) r = 0;
        if (r > AXIS_MAX) r = AXIS_MAX;
        input.joy_axes[n - 1] = static_cast<uint16_t>(r);
        break;
    }
    case BIND_HOST_ACTION:
        if (!pressed || !mods_held) return;
        if (b.value == ACTION_SHUTDOWN) host_quit(0, true);
        if (b.value == ACTION_MOUSE_CAPTURE) set_mouse_grab(!input.mouse_grabbed);
        if (b.value == ACTION_FULLSCREEN) {
#ifdef __EMSCRIPTEN__
            toggle_page_fullscreen();
#else
            settings.fullscreen = !settings.fullscreen;
            if (!init_video()) host_quit(1, false); // SDL is already shut down
#endif
        }
        break;
    case BIND_MODIFIER:
        if (pressed)
            input.active_mods |= b.value;
        else
            input.active_mods &= ~b.value;
        break;
    default:
        break;
    }
}

void pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle_event(e);

    uint32_t now = host_ticks();
    if (pump_state.motion_seen && now - pump_state.motion_time > 9) {
        for (const BindingList& list : mapper.mouse_axis_lists)
            apply_list(list, 0);
    }

    if (pump_state.repeat_scan != 0) {
        if (pump_state.repeat_first) {
            if (now - pump_state.repeat_time > 499) {
                pump_state.repeat_first = false;
                pump_state.repeat_time = now;
                repeat_key();
            }
        } else if (3 * (now - pump_state.repeat_time) > 99) {
            pump_state.repeat_time = now;
            repeat_key();
        }
    }
}

void set_mouse_grab(bool on) {
    input.mouse_grabbed = on;
    SDL_ShowCursor(settings.alwayshidecursor ? 0 : (on ? 0 : 1));
    SDL_WM_GrabInput(on ? SDL_GRAB_ON : SDL_GRAB_OFF);
    // Motion accumulated while the mouse was free must not jump the emulated mouse.
    SDL_GetRelativeMouseState(nullptr, nullptr);
}

bool quit_requested() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) return true;
    return false;
}

bool input_pressed() {
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
    case SDL_QUIT:
        return true;
    default:
        return false;
    }
}

int joy_button_pressed() {
    if (input.joy_buttons & 1) return 1;
    if (input.joy_buttons & 2) return 2;
    return 0;
}

void input_start() {
    input_reset();
    mapper_start();
    SDL_JoystickEventState(SDL_ENABLE);
}

void input_reset() {
    input = InputState{};
    reset_pump_state();
}

void reset_pump_state() { pump_state = PumpState{}; }
