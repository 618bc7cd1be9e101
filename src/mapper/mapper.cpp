// The binding lists of the host inputs, the mapper start-up with its joysticks, the default
// mapping and the operations of the binding screens (find, remove, capture).
#include "mapper/mapper.h"

#include <SDL.h>

#include <cstdlib>

#include "pc/host_clock.h"
#include "pc/key_symbols.h"
#include "startup/host.h"

#ifdef _WIN32
#include <windows.h>
#endif

// Holds the shared binding table and the code that fills, searches and edits it. mapper_start
// opens the joysticks and gives them lists, then fills the table from the mapper file or, failing
// that, from default_mapping. The screen operations name a host input by kind, joystick and value,
// and host_list turns that into the list to work on, or null when there is none. Capturing runs in
// rounds: capture_binding repeats capture_round until an input is chosen or time runs out, then
// bind_chosen_input stores the result.
MapperState mapper;

// Handles of the joysticks mapper_start opened, parallel to mapper.joystick_lists (null for lists
// that stand in for a joystick).
static std::vector<SDL_Joystick*> joystick_handles;

// A full list drops the new binding without a sign to the caller, so code that needs the new entry
// must check the count first, as bind_chosen_input does.
static void append(BindingList& list, int32_t kind, int32_t value, int32_t mods = 0) {
    if (list.count >= MAX_BINDINGS) return;
    list.bindings[list.count++] = Binding{kind, value, mods};
}

// Only the count is reset. The old entries stay in the array but are out of reach, since readers
// stop at count.
static void clear_list(BindingList& list) { list.count = 0; }

void clear_binding_lists() {
    for (BindingList& l : mapper.key_lists)
        clear_list(l);
    for (BindingList& l : mapper.mouse_button_lists)
        clear_list(l);
    for (BindingList& l : mapper.mouse_axis_lists)
        clear_list(l);
    for (JoystickLists& j : mapper.joystick_lists) {
        for (BindingList& l : j.button_lists)
            clear_list(l);
        for (BindingList& l : j.axis_lists)
            clear_list(l);
        for (BindingList& l : j.hat_lists)
            clear_list(l);
    }
}

// Adds one entry to both joystick vectors so that they stay parallel. The handle starts as null,
// and mapper_start fills it in afterwards.
int add_joystick_lists(int buttons, int axes, int hats) {
    // SDL reports -1 for a count it cannot read.
    JoystickLists j;
    j.buttons = buttons > 0 ? buttons : 0;
    j.axes = axes > 0 ? axes : 0;
    j.hats = hats > 0 ? hats : 0;
    j.button_lists.assign(j.buttons, BindingList{});
    // Two lists per axis, one for each direction, and below four per hat. A stick with 2 axes and
    // 1 hat gets 4 axis lists and 4 hat lists.
    j.axis_lists.assign(2 * j.axes, BindingList{});
    j.hat_lists.assign(4 * j.hats, BindingList{});
    mapper.joystick_lists.push_back(std::move(j));
    joystick_handles.push_back(nullptr);
    return static_cast<int>(mapper.joystick_lists.size()) - 1;
}

// Both vectors are emptied together to keep them parallel. Pointers that host_list or find_binding
// returned into a joystick's lists are invalid afterwards.
void remove_joysticks() {
    for (SDL_Joystick* handle : joystick_handles)
        if (handle) SDL_JoystickClose(handle);
    joystick_handles.clear();
    mapper.joystick_lists.clear();
}

void mapper_reset() {
    remove_joysticks();
    clear_binding_lists();
}

static void select_keyboard_layout() {
#ifdef _WIN32
    // Key symbols then follow the US layout, which the key names of the mapper file assume.
    LoadKeyboardLayoutA("00000409", KLF_ACTIVATE | KLF_SETFORPROCESS);
#endif
}

void mapper_start() {
    select_keyboard_layout();
    // Closes what an earlier start opened, so that starting again neither leaks handles nor
    // numbers the new joysticks from a wrong index.
    remove_joysticks();
    clear_binding_lists();
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        SDL_Joystick* handle = SDL_JoystickOpen(i);
        int buttons = handle ? SDL_JoystickNumButtons(handle) : 0;
        int axes = handle ? SDL_JoystickNumAxes(handle) : 0;
        int hats = handle ? SDL_JoystickNumHats(handle) : 0;
        // A joystick that fails to open still gets an entry, with no lists in it. Without that,
        // the later joysticks would move down and index would no longer equal SDL's number i.
        int index = add_joystick_lists(buttons, axes, hats);
        joystick_handles[index] = handle;
    }
    // Must come after the loop: loading and the defaults both fill just the joystick lists that
    // exist by then. A load that fails halfway may leave bindings behind, which default_mapping
    // clears first.
    if (!load_mapping()) default_mapping();
}

// Changes nothing but the lists in mapper. The loader relies on this: it runs this function to see
// what the defaults would bind, then restores its saved copy of mapper.
void default_mapping() {
    // The lists are numbered by classic SDL 1.2 key values.
    auto keys = [](int sym) -> BindingList& { return mapper.key_lists[classic_key(sym)]; };
    clear_binding_lists();
    for (int i = 0; i < KEY_EVENT_COUNT; ++i)
        append(keys(key_default_syms[i]), BIND_KEY, i);
    // Left and right keys set the same modifier bit, so either one satisfies a binding that
    // requires it. append adds to what the list already holds, so one key can drive several
    // events.
    append(keys(SDLK_RCTRL), BIND_MODIFIER, MOD_1);
    append(keys(SDLK_LCTRL), BIND_MODIFIER, MOD_1);
    append(keys(SDLK_RALT), BIND_MODIFIER, MOD_2);
    append(keys(SDLK_LALT), BIND_MODIFIER, MOD_2);
    append(keys(SDLK_RETURN), BIND_HOST_ACTION, ACTION_FULLSCREEN, MOD_2); // Alt+Enter
    append(keys(SDLK_F9), BIND_HOST_ACTION, ACTION_SHUTDOWN, MOD_1);       // Ctrl+F9
    append(keys(SDLK_F10), BIND_HOST_ACTION, ACTION_MOUSE_CAPTURE, MOD_1); // Ctrl+F10

    // The value is a bit, not a button number, which is why the middle button at list 1 has 4 and
    // the right button at list 2 has 2.
    append(mapper.mouse_button_lists[0], BIND_MOUSE_BUTTON, 1); // left
    append(mapper.mouse_button_lists[1], BIND_MOUSE_BUTTON, 4); // middle
    append(mapper.mouse_button_lists[2], BIND_MOUSE_BUTTON, 2); // right
    append(mapper.mouse_axis_lists[MOUSE_RIGHT], BIND_MOUSE_AXIS, 1);
    append(mapper.mouse_axis_lists[MOUSE_DOWN], BIND_MOUSE_AXIS, 2);
    append(mapper.mouse_axis_lists[MOUSE_LEFT], BIND_MOUSE_AXIS, -1);
    append(mapper.mouse_axis_lists[MOUSE_UP], BIND_MOUSE_AXIS, -2);

    for (JoystickLists& j : mapper.joystick_lists) {
        // Every four host buttons cover the game port's four buttons again.
        for (int b = 0; b < j.buttons; ++b)
            append(j.button_lists[b], BIND_JOY_BUTTON, 1 << (b % 4));
        // Axes past the fourth stay unbound. Axis 2, for example, puts +3 in list 4 and -3 in list
        // 5.
        for (int a = 0; a < j.axes && a < 4; ++a) {
            append(j.axis_lists[2 * a], BIND_JOY_AXIS, a + 1);
            append(j.axis_lists[2 * a + 1], BIND_JOY_AXIS, -(a + 1));
        }
        // Even hats drive game-port joystick 1, odd hats joystick 2.
        for (int h = 0; h < j.hats; ++h) {
            // The base is the horizontal axis and base + 1 the vertical one. Hat 0 gives right 1,
            // down 2, left -1, up -2; hat 1 gives 3, 4, -3, -4.
            int base = (h % 2 == 0) ? 1 : 3;
            append(j.hat_lists[4 * h + HAT_RIGHT], BIND_JOY_AXIS, base);
            append(j.hat_lists[4 * h + HAT_DOWN], BIND_JOY_AXIS, base + 1);
            append(j.hat_lists[4 * h + HAT_LEFT], BIND_JOY_AXIS, -base);
            append(j.hat_lists[4 * h + HAT_UP], BIND_JOY_AXIS, -(base + 1));
        }
    }
}

// Returns null for an unknown kind, a joystick that is not there or a value out of range, so
// callers can pass an input unchecked but must test the result. The joystick number is ignored for
// keys and the mouse.
BindingList* host_list(int kind, int joystick, int value) {
    switch (kind) {
    case HOST_KEY:
        return (value >= 0 && value < HOST_KEY_COUNT) ? &mapper.key_lists[value] : nullptr;
    case HOST_MOUSE_BUTTON:
        return (value >= 0 && value < 3) ? &mapper.mouse_button_lists[value] : nullptr;
    case HOST_MOUSE_AXIS:
        switch (value) {
        case 1:
            return &mapper.mouse_axis_lists[MOUSE_RIGHT];
        case 2:
            return &mapper.mouse_axis_lists[MOUSE_DOWN];
        case -1:
            return &mapper.mouse_axis_lists[MOUSE_LEFT];
        case -2:
            return &mapper.mouse_axis_lists[MOUSE_UP];
        default:
            return nullptr;
        }
    default:
        break;
    }
    // HOST_NONE ends up here too, so the empty position of the cycle has no list.
    if (kind < HOST_JOY_BUTTON || kind > HOST_JOY_HAT) return nullptr;
    if (joystick < 0 || joystick >= static_cast<int>(mapper.joystick_lists.size())) return nullptr;
    JoystickLists& j = mapper.joystick_lists[joystick];
    if (kind == HOST_JOY_BUTTON) return (value >= 0 && value < j.buttons) ? &j.button_lists[value] : nullptr;
    if (kind == HOST_JOY_AXIS) {
        if (value == 0) return nullptr;
        // Values count from 1 because 0 has no sign to carry the direction. Value -3 means axis 2,
        // negative direction, and so list 5.
        int axis = (value > 0 ? value : -value) - 1;
        if (axis >= j.axes) return nullptr;
        return &j.axis_lists[2 * axis + (value > 0 ? 0 : 1)];
    }
    // Hats: 1 + 2h right, 2 + 2h down, and the negatives left and up.
    if (value == 0) return nullptr;
    // Taking 1 off the absolute value leaves twice the hat number, plus 1 for vertical. Value -4
    // gives magnitude 3: hat 1, vertical, up, and so list 4 * 1 + 3 = 7.
    int magnitude = (value > 0 ? value : -value) - 1;
    int hat = magnitude / 2;
    if (hat >= j.hats) return nullptr;
    bool vertical = magnitude % 2 == 1;
    int direction = vertical ? (value > 0 ? HAT_DOWN : HAT_UP) : (value > 0 ? HAT_RIGHT : HAT_LEFT);
    return &j.hat_lists[4 * hat + direction];
}

BindingList* host_list(const HostInput& host) { return host_list(host.kind, host.joystick, host.value); }

// Modifiers are not compared: the first entry with this kind and value is found, whatever
// modifiers it requires.
static int find_in_list(const BindingList& list, int kind, int value) {
    for (int i = 0; i < list.count; ++i)
        if (list.bindings[i].kind == kind && list.bindings[i].value == value) return i;
    return -1;
}

void remove_binding(int kind, int value, const HostInput& host) {
    BindingList* list = host_list(host);
    if (!list) return;
    int i = find_in_list(*list, kind, value);
    if (i < 0) return;
    // The last entry fills the gap, so the order within the list can change and a Binding pointer
    // into this list may now refer to another binding. Removing the last entry copies it onto
    // itself and just lowers the count.
    list->bindings[i] = list->bindings[list->count - 1];
    list->count--;
}

// The host inputs in the cycle order of the binding screens, ending with the empty position.
static std::vector<HostInput> cycle_order() {
    // Built anew on each call, so it follows the joysticks present. Without joysticks it has 323 +
    // 3 + 4 + 1 = 331 positions.
    std::vector<HostInput> order;
    for (int k = 0; k < HOST_KEY_COUNT; ++k)
        order.push_back({HOST_KEY, 0, k});
    for (int b = 0; b < 3; ++b)
        order.push_back({HOST_MOUSE_BUTTON, 0, b});
    for (int v : {1, -1, 2, -2})
        order.push_back({HOST_MOUSE_AXIS, 0, v});
    int joysticks = static_cast<int>(mapper.joystick_lists.size());
    // Grouped by kind before joystick: the buttons of all joysticks come first, then all axes,
    // then all hats.
    for (int j = 0; j < joysticks; ++j)
        for (int b = 0; b < mapper.joystick_lists[j].buttons; ++b)
            order.push_back({HOST_JOY_BUTTON, j, b});
    for (int j = 0; j < joysticks; ++j)
        for (int n = 1; n <= mapper.joystick_lists[j].axes; ++n) {
            order.push_back({HOST_JOY_AXIS, j, n});
            order.push_back({HOST_JOY_AXIS, j, -n});
        }
    for (int j = 0; j < joysticks; ++j)
        for (int h = 0; h < mapper.joystick_lists[j].hats; ++h) {
            order.push_back({HOST_JOY_HAT, j, 1 + 2 * h});
            order.push_back({HOST_JOY_HAT, j, -1 - 2 * h});
            order.push_back({HOST_JOY_HAT, j, 2 + 2 * h});
            order.push_back({HOST_JOY_HAT, j, -2 - 2 * h});
        }
    order.push_back({HOST_NONE, 0, 0});
    return order;
}

// The joystick number counts only for joystick kinds, and the empty position matches itself
// whatever its other fields hold.
static bool same_host(const HostInput& a, const HostInput& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == HOST_NONE) return true;
    return a.value == b.value && (a.kind < HOST_JOY_BUTTON || a.joystick == b.joystick);
}

// On failure host is left as it was, in both modes.
Binding* find_binding(int kind, int value, HostInput& host, bool advance) {
    if (!advance) {
        BindingList* list = host_list(host);
        if (!list) return nullptr;
        int i = find_in_list(*list, kind, value);
        return i < 0 ? nullptr : &list->bindings[i];
    }
    std::vector<HostInput> order = cycle_order();
    size_t n = order.size();
    size_t start = n - 1; // an unknown start counts as the empty position
    for (size_t i = 0; i < n; ++i)
        if (same_host(order[i], host)) {
            start = i;
            break;
        }
    // Runs to n inclusive, so the last step comes back to start itself and an event bound to a
    // single input is found again there. The modulo wraps from the empty position to key 0.
    for (size_t step = 1; step <= n; ++step) {
        const HostInput& candidate = order[(start + step) % n];
        BindingList* list = host_list(candidate);
        if (!list) continue;
        int i = find_in_list(*list, kind, value);
        if (i >= 0) {
            host = candidate;
            return &list->bindings[i];
        }
    }
    return nullptr;
}

// Stops at the first event that chooses an input and leaves later ones in the queue. Events that
// choose nothing are consumed.
bool capture_round(CaptureState& state, HostInput& chosen) {
    SDL_Event e;
    int joysticks = static_cast<int>(mapper.joystick_lists.size());
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_KEYDOWN:
            // The cast turns a negative key value into a very large one, so a single comparison
            // rejects both ends. A key without a list is ignored and the wait goes on.
            if (static_cast<unsigned>(classic_key(e.key.keysym.sym)) < HOST_KEY_COUNT) {
                chosen = {HOST_KEY, 0, classic_key(e.key.keysym.sym)};
                return true;
            }
            break;
        case SDL_MOUSEMOTION:
            // The sums live in state and so carry over between rounds, letting slow movement add
            // up: steps of 25 and 15 reach 40 and choose right. Horizontal is tested first and
            // wins when both sums are far enough.
            state.mouse_x_sum += e.motion.xrel;
            state.mouse_y_sum += e.motion.yrel;
            if (state.mouse_x_sum >= 40)
                chosen = {HOST_MOUSE_AXIS, 0, 1};
            else if (state.mouse_x_sum < -39)
                chosen = {HOST_MOUSE_AXIS, 0, -1};
            else if (state.mouse_y_sum >= 40)
                chosen = {HOST_MOUSE_AXIS, 0, 2};
            else if (state.mouse_y_sum < -39)
                chosen = {HOST_MOUSE_AXIS, 0, -2};
            else
                break;
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // SDL numbers these buttons from 1, the lists from 0. Higher buttons have no list.
            if (e.button.button >= 1 && e.button.button <= 3) {
                chosen = {HOST_MOUSE_BUTTON, 0, e.button.button - 1};
                return true;
            }
            break;
        case SDL_JOYAXISMOTION:
            if (e.jaxis.which < joysticks && e.jaxis.axis < mapper.joystick_lists[e.jaxis.which].axes) {
                int n = e.jaxis.axis + 1;
                // The axis must be about halfway out, so small movements around the centre choose
                // nothing.
                if (e.jaxis.value >= 16384)
                    chosen = {HOST_JOY_AXIS, e.jaxis.which, n};
                else if (e.jaxis.value <= -16384)
                    chosen = {HOST_JOY_AXIS, e.jaxis.which, -n};
                else
                    break;
                return true;
            }
            break;
        case SDL_JOYHATMOTION:
            if (e.jhat.which < joysticks && e.jhat.hat < mapper.joystick_lists[e.jhat.which].hats) {
                int h = e.jhat.hat;
                // A diagonal sets two bits, and the order of the tests decides: right and up
                // together choose right. A hat back at its centre has no bit set and chooses
                // nothing.
                if (e.jhat.value & SDL_HAT_RIGHT)
                    chosen = {HOST_JOY_HAT, e.jhat.which, 1 + 2 * h};
                else if (e.jhat.value & SDL_HAT_LEFT)
                    chosen = {HOST_JOY_HAT, e.jhat.which, -1 - 2 * h};
                else if (e.jhat.value & SDL_HAT_DOWN)
                    chosen = {HOST_JOY_HAT, e.jhat.which, 2 + 2 * h};
                else if (e.jhat.value & SDL_HAT_UP)
                    chosen = {HOST_JOY_HAT, e.jhat.which, -2 - 2 * h};
                else
                    break;
                return true;
            }
            break;
        case SDL_JOYBUTTONDOWN:
            if (e.jbutton.which < joysticks &&
                e.jbutton.button < mapper.joystick_lists[e.jbutton.which].buttons) {
                chosen = {HOST_JOY_BUTTON, e.jbutton.which, e.jbutton.button};
                return true;
            }
            break;
        case SDL_QUIT:
            host_quit(0, true);
        default:
            break;
        }
    }
    return false;
}

Binding* capture_binding(int kind, int value, uint32_t timeout_ms, HostInput& host,
                         void (*between_rounds)()) {
    // Whatever was pressed before the waiting screen appeared does not count.
    SDL_Event e;
    // Quit requests are still honoured while the old events are thrown away.
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) host_quit(0, true);

    uint32_t start = host_ticks();
    CaptureState state{0, 0};
    HostInput chosen{HOST_NONE, 0, 0};
    for (;;) {
        // Checked before each round, so a timeout of 0 returns null without looking for input.
        if (host_ticks() - start >= timeout_ms) return nullptr;
        if (capture_round(state, chosen)) break;
        if (between_rounds) between_rounds();
        host_delay(1);
    }
    return bind_chosen_input(kind, value, chosen, host);
}

Binding* bind_chosen_input(int kind, int value, const HostInput& chosen, HostInput& host) {
    BindingList* list = host_list(chosen);
    if (!list) return nullptr;
    // An existing binding is returned as it is, modifiers included, so choosing the same input
    // twice adds no duplicate and works even when the list is full.
    int i = find_in_list(*list, kind, value);
    if (i < 0) {
        // Must be tested before append, which would drop the binding silently and leave i pointing
        // past the end of the array.
        if (list->count >= MAX_BINDINGS) return nullptr;
        i = list->count;
        append(*list, kind, value);
    }
    host = chosen;
    return &list->bindings[i];
}
