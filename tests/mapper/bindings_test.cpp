// The event table, the binding lists and the operations of the binding screens.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "mapper/input_fixture.h"
#include "mapper/mapper.h"
#include "pc/host_clock.h"
#include "pc/input.h"

namespace {

// Checks the in-memory half of the input mapper: looking up events and host inputs, filling the
// lists with defaults, searching and removing bindings, capturing a new input from pushed SDL
// events, and starting up with or without a mapper file. The tests work on the global mapper,
// whose binding lists they fill through bind, add_joystick_lists or default_mapping before calling
// the function under test and reading the lists back. Joystick lists have to be added before
// anything is bound to them. The capture tests put events in SDL's queue and then run a round, and
// the start tests also dirty the global input state to see it cleared.
class Bindings : public InputFixture {};

// Two names may share one kind and value, so a lookup by value has to settle on one of them.
// Joystick button value 4 belongs to both jbutton_1_0 and jbutton_0_2, and find_event has to give
// jbutton_1_0.
TEST_F(Bindings, EventTableNamesAndFirstNamePerValue) {
    // Key events fill the first KEY_EVENT_COUNT places of the table, so a key event's index is
    // also its binding value: key_enter stands at index 40 and is looked up below as BIND_KEY 40.
    EXPECT_STREQ(event_table[0].name, "key_esc");
    EXPECT_STREQ(event_table[KEY_EVENT_COUNT - 1].name, "key_kp_period");
    EXPECT_STREQ(event_table[EVENT_COUNT - 1].name, "mod_3");
    // Values may repeat but names may not, because a line of the mapper file is tied to its event
    // by name alone.
    for (int i = 0; i < EVENT_COUNT; ++i)
        for (int j = i + 1; j < EVENT_COUNT; ++j)
            EXPECT_STRNE(event_table[i].name, event_table[j].name);
    // The value's coding depends on the kind. Joystick buttons are single bits, so 4 is the third
    // button and 8 the fourth. Axes are the axis number plus one, with the sign as direction: -2
    // is axis 1 negative and 3 is axis 2 positive, which is the first axis of the second game-port
    // joystick.
    struct Case {
        int kind, value;
        const char* name;
    } cases[] = {
        {BIND_KEY, 40, "key_enter"},           {BIND_MOUSE_BUTTON, 4, "mbutton_middle"},
        {BIND_MOUSE_AXIS, -2, "maxis_vert-"},  {BIND_JOY_BUTTON, 4, "jbutton_1_0"},
        {BIND_JOY_BUTTON, 8, "jbutton_1_1"},   {BIND_JOY_AXIS, 3, "jaxis_1_0+"},
        {BIND_HOST_ACTION, 3, "hand_fullscr"}, {BIND_MODIFIER, 4, "mod_3"},
    };
    for (const Case& c : cases) {
        const EmulatedEvent* e = find_event(c.kind, c.value);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_STREQ(e->name, c.name);
    }
    // The game port has four axes, so event values stop at 4 in either direction and a fifth axis
    // finds nothing.
    EXPECT_EQ(find_event(BIND_JOY_AXIS, 5), nullptr);
    // Shared scan codes, as on the PC.
    EXPECT_EQ(key_scan_codes[key_event("key_rctrl")], 29);
    EXPECT_EQ(key_scan_codes[key_event("key_pause")], 29);
    EXPECT_EQ(key_scan_codes[key_event("key_kp_enter")], 28);
    EXPECT_EQ(key_scan_codes[key_event("key_lessthan")], 86);
    EXPECT_EQ(key_scan_codes[key_event("key_f12")], 88);
}

TEST_F(Bindings, HostListIdentifiesEveryHostInput) {
    // The arguments count buttons, axes and hats. The last valid values are therefore button 2,
    // axis 2 or -2, and hat 4 or -4, and the table below steps just past each of them.
    add_joystick_lists(3, 2, 2);
    JoystickLists& j = mapper.joystick_lists[0];
    // Axis and hat values are signed and start at 1, as 0 could not carry a direction. Axis n uses
    // n + 1, and its lists lie in pairs with the positive side first: -2 is axis 1 negative, list
    // 2 * 1 + 1 = 3. Each hat takes two values, horizontal then vertical, and four lists: 3 is hat
    // 1 right, list 4 + HAT_RIGHT, and -4 is hat 1 up. Values out of range, missing joysticks and
    // unknown kinds give null.
    struct Case {
        int kind, joystick, value;
        BindingList* list;
    } cases[] = {
        {HOST_KEY, 0, 0, &mapper.key_lists[0]},
        {HOST_KEY, 0, 322, &mapper.key_lists[322]},
        {HOST_KEY, 0, 323, nullptr},
        {HOST_KEY, 0, -1, nullptr},
        {HOST_MOUSE_BUTTON, 0, 2, &mapper.mouse_button_lists[2]},
        {HOST_MOUSE_BUTTON, 0, 3, nullptr},
        {HOST_MOUSE_AXIS, 0, 1, &mapper.mouse_axis_lists[MOUSE_RIGHT]},
        {HOST_MOUSE_AXIS, 0, 2, &mapper.mouse_axis_lists[MOUSE_DOWN]},
        {HOST_MOUSE_AXIS, 0, -1, &mapper.mouse_axis_lists[MOUSE_LEFT]},
        {HOST_MOUSE_AXIS, 0, -2, &mapper.mouse_axis_lists[MOUSE_UP]},
        {HOST_MOUSE_AXIS, 0, 0, nullptr},
        {HOST_JOY_BUTTON, 0, 2, &j.button_lists[2]},
        {HOST_JOY_BUTTON, 0, 3, nullptr},
        {HOST_JOY_BUTTON, 1, 0, nullptr},
        {HOST_JOY_BUTTON, -1, 0, nullptr},
        {HOST_JOY_AXIS, 0, 1, &j.axis_lists[0]},
        {HOST_JOY_AXIS, 0, -2, &j.axis_lists[3]},
        {HOST_JOY_AXIS, 0, 3, nullptr},
        {HOST_JOY_AXIS, 0, 0, nullptr},
        {HOST_JOY_HAT, 0, 1, &j.hat_lists[HAT_RIGHT]},
        {HOST_JOY_HAT, 0, -1, &j.hat_lists[HAT_LEFT]},
        {HOST_JOY_HAT, 0, 2, &j.hat_lists[HAT_DOWN]},
        {HOST_JOY_HAT, 0, -2, &j.hat_lists[HAT_UP]},
        {HOST_JOY_HAT, 0, 3, &j.hat_lists[4 + HAT_RIGHT]},
        {HOST_JOY_HAT, 0, -4, &j.hat_lists[4 + HAT_UP]},
        {HOST_JOY_HAT, 0, 5, nullptr},
        {HOST_NONE, 0, 0, nullptr},
        {7, 0, 0, nullptr},
    };
    // The addresses are compared, not the contents: all lists are empty here, so comparing
    // contents would not tell one from another.
    for (const Case& c : cases)
        EXPECT_EQ(host_list(c.kind, c.joystick, c.value), c.list)
            << c.kind << " " << c.joystick << " " << c.value;
}

TEST_F(Bindings, DefaultMappingCoversKeysMouseAndEveryJoystick) {
    // This joystick has more axes and hats than the game port can take, and the second has buttons
    // only, so the defaults have to cope with both a surplus and a lack.
    add_joystick_lists(4, 6, 3);
    add_joystick_lists(4, 0, 0);
    default_mapping();
    // Enter: the key, then Alt+Enter's full-screen toggle.
    ASSERT_EQ(mapper.key_lists[SDLK_RETURN].count, 2);
    // The order in the list matters to this test: the plain key comes first and the binding that
    // needs a modifier second.
    EXPECT_EQ(mapper.key_lists[SDLK_RETURN].bindings[0].value, key_event("key_enter"));
    EXPECT_EQ(mapper.key_lists[SDLK_RETURN].bindings[1].kind, BIND_HOST_ACTION);
    EXPECT_EQ(mapper.key_lists[SDLK_RETURN].bindings[1].mods, MOD_2);
    // Right Ctrl does two jobs at once. It is a key of the emulated keyboard and also sets a
    // modifier, so it carries one binding for each.
    ASSERT_EQ(mapper.key_lists[SDLK_RCTRL].count, 2);
    EXPECT_EQ(mapper.key_lists[SDLK_RCTRL].bindings[1].kind, BIND_MODIFIER);
    // A host key that has no counterpart in the event table stays unbound.
    EXPECT_EQ(mapper.key_lists[SDLK_KP_EQUALS].count, 0);
    // Both joysticks' buttons 0..3 drive the four game-port buttons.
    for (int js = 0; js < 2; ++js)
        for (int b = 0; b < 4; ++b) {
            ASSERT_EQ(mapper.joystick_lists[js].button_lists[b].count, 1);
            // Button b becomes bit b, giving 1, 2, 4 and 8. The second joystick yields the same
            // values as the first, so both drive the same four buttons.
            EXPECT_EQ(mapper.joystick_lists[js].button_lists[b].bindings[0].value, 1 << b);
        }
    // Axes beyond the fourth stay unbound; odd hats drive game-port joystick 2.
    EXPECT_EQ(mapper.joystick_lists[0].axis_lists[7].bindings[0].value, -4);
    EXPECT_EQ(mapper.joystick_lists[0].axis_lists[8].count, 0);
    // Hat 1 left becomes -3, the horizontal axis of the second game-port joystick. Hat 2 is even
    // and returns to the first joystick, so its down direction gives 2, the vertical axis there.
    EXPECT_EQ(mapper.joystick_lists[0].hat_lists[4 + HAT_LEFT].bindings[0].value, -3);
    EXPECT_EQ(mapper.joystick_lists[0].hat_lists[8 + HAT_DOWN].bindings[0].value, 2);
}

// The cycle goes by kind first and by joystick within a kind: button 1 of joystick 1 comes before
// the axes and hats of joystick 0. Saving uses another order, where all inputs of one joystick are
// finished before the next begins.
TEST_F(Bindings, FindBindingWalksTheCycleOrder) {
    add_joystick_lists(0, 2, 1);
    add_joystick_lists(2, 0, 0);
    int a = key_event("key_a");
    // Bound in the reverse of the cycle order: hats, axes, buttons, mouse, keys.
    bind(mapper.joystick_lists[0].hat_lists[HAT_UP], BIND_KEY, a);
    bind(mapper.joystick_lists[0].axis_lists[1], BIND_KEY, a); // axis 0 negative
    bind(mapper.joystick_lists[1].button_lists[1], BIND_KEY, a);
    bind(mapper.mouse_axis_lists[MOUSE_DOWN], BIND_KEY, a);
    bind(mapper.mouse_button_lists[2], BIND_KEY, a);
    bind(mapper.key_lists[300], BIND_KEY, a);
    // Key 98 is bound after key 300 and still has to be found before it, since the walk follows
    // key numbers and not the order of binding.
    bind(mapper.key_lists[98], BIND_KEY, a, MOD_1);
    bind(mapper.key_lists[98], BIND_KEY, key_event("key_b"));

    // Seven host inputs hold key_a. The eighth entry is the first one again, which shows that the
    // walk wraps from the last hat back to the keys.
    const HostInput expected[] = {
        {HOST_KEY, 0, 98},       {HOST_KEY, 0, 300},     {HOST_MOUSE_BUTTON, 0, 2}, {HOST_MOUSE_AXIS, 0, 2},
        {HOST_JOY_BUTTON, 1, 1}, {HOST_JOY_AXIS, 0, -1}, {HOST_JOY_HAT, 0, -2},     {HOST_KEY, 0, 98},
    };
    HostInput host{HOST_NONE, 0, 0};
    for (const HostInput& e : expected) {
        // The host is both input and output: the search starts after it and leaves it at the input
        // found, so passing the same variable again moves on by one.
        Binding* b = find_binding(BIND_KEY, a, host, true);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->value, a);
        EXPECT_EQ(host.kind, e.kind);
        EXPECT_EQ(host.joystick, e.joystick);
        EXPECT_EQ(host.value, e.value);
    }
    // Back at key 98, whose list holds key_a with mod1 first.
    EXPECT_EQ(find_binding(BIND_KEY, a, host, false)->mods, MOD_1);

    // Without advance only the start is looked at.
    HostInput at{HOST_KEY, 0, 98};
    // The result points into the list itself, so a caller can change the binding in place. Here it
    // is the second entry, after key_a.
    EXPECT_EQ(find_binding(BIND_KEY, key_event("key_b"), at, false), &mapper.key_lists[98].bindings[1]);
    HostInput elsewhere{HOST_KEY, 0, 97};
    // A failed search leaves the caller's position as it was, even though key 98 right next to it
    // holds a match.
    EXPECT_EQ(find_binding(BIND_KEY, a, elsewhere, false), nullptr);
    EXPECT_EQ(elsewhere.value, 97);

    // A single binding is found again from its own host; none from the empty position.
    HostInput only{HOST_KEY, 0, 98};
    // With advance the start is looked at last, after a full turn. Without that final look an
    // event with one binding would seem to have none.
    EXPECT_NE(find_binding(BIND_KEY, key_event("key_b"), only, true), nullptr);
    EXPECT_EQ(only.value, 98);
    HostInput none{HOST_NONE, 0, 0};
    // Nothing is bound to this event, so the walk has to end after one turn and keep the empty
    // position.
    EXPECT_EQ(find_binding(BIND_MODIFIER, MOD_3, none, true), nullptr);
    EXPECT_EQ(none.kind, HOST_NONE);
}

TEST_F(Bindings, RemoveBindingMovesTheLastIntoItsPlace) {
    int a = key_event("key_a"), b = key_event("key_b"), c = key_event("key_c");
    bind(mapper.key_lists[32], BIND_KEY, b);
    bind(mapper.key_lists[32], BIND_KEY, a);
    bind(mapper.key_lists[32], BIND_KEY, a, MOD_1);
    bind(mapper.key_lists[32], BIND_KEY, c);
    // The list reads b, a, a with MOD_1, c. Modifiers are not part of the request, so the first a
    // at index 1 goes and the second stays. The last entry c fills the gap, giving b, c, a with
    // MOD_1. Indexes and pointers into a list are therefore stale after a removal.
    remove_binding(BIND_KEY, a, HostInput{HOST_KEY, 0, 32});
    ASSERT_EQ(mapper.key_lists[32].count, 3);
    EXPECT_EQ(mapper.key_lists[32].bindings[0].value, b);
    EXPECT_EQ(mapper.key_lists[32].bindings[1].value, c);
    EXPECT_EQ(mapper.key_lists[32].bindings[2].mods, MOD_1);
    remove_binding(BIND_MODIFIER, MOD_1, HostInput{HOST_KEY, 0, 32}); // not there
    remove_binding(BIND_KEY, a, HostInput{HOST_JOY_BUTTON, 3, 0});    // no such input
    EXPECT_EQ(mapper.key_lists[32].count, 3);
}

class Capture : public InputFixture {
protected:
    // Runs one capture round over the events pushed so far.
    bool round(HostInput& chosen) {
        // The state starts from zero in each round, so mouse motion counted for one case cannot
        // push the next over the threshold.
        CaptureState state{0, 0};
        return capture_round(state, chosen);
    }
};

// Mouse motion adds up within a round and counts from 40: 20 + 20 to the right is enough, 39 is
// not. If both directions have reached it, horizontal wins, as with 40 right and 50 down. A
// joystick axis needs 16384 either way. SDL numbers mouse buttons from 1, so its button 2 becomes
// host value 1, and wheel button 4 falls outside the three buttons. A diagonal hat position counts
// as its horizontal part.
TEST_F(Capture, EachHostInputKindCanBeChosen) {
    add_joystick_lists(3, 2, 1);
    struct Case {
        const char* what;
        void (*push)();
        bool chosen;
        HostInput host;
    } cases[] = {
        {"key", [] { push_key(SDLK_z, true); }, true, {HOST_KEY, 0, 'z'}},
        {"key release", [] { push_key(SDLK_z, false); }, false, {}},
        {"mouse right", [] { push_motion(20, 0), push_motion(20, 50); }, true, {HOST_MOUSE_AXIS, 0, 1}},
        {"mouse 39 right", [] { push_motion(39, 0); }, false, {}},
        {"mouse left", [] { push_motion(-40, 0); }, true, {HOST_MOUSE_AXIS, 0, -1}},
        {"mouse down", [] { push_motion(10, 40); }, true, {HOST_MOUSE_AXIS, 0, 2}},
        {"mouse up", [] { push_motion(0, -39), push_motion(0, -1); }, true, {HOST_MOUSE_AXIS, 0, -2}},
        {"middle button", [] { push_button(2, true); }, true, {HOST_MOUSE_BUTTON, 0, 1}},
        {"wheel", [] { push_button(4, true); }, false, {}},
        {"axis positive", [] { push_axis(0, 1, 16384); }, true, {HOST_JOY_AXIS, 0, 2}},
        {"axis negative", [] { push_axis(0, 0, -16384); }, true, {HOST_JOY_AXIS, 0, -1}},
        {"axis not far enough", [] { push_axis(0, 0, 16383), push_axis(0, 0, -16383); }, false, {}},
        {"axis of no joystick", [] { push_axis(1, 0, 32767); }, false, {}},
        {"hat right before up", [] { push_hat(0, 0, SDL_HAT_RIGHTUP); }, true, {HOST_JOY_HAT, 0, 1}},
        {"hat left before down", [] { push_hat(0, 0, SDL_HAT_LEFTDOWN); }, true, {HOST_JOY_HAT, 0, -1}},
        {"hat up", [] { push_hat(0, 0, SDL_HAT_UP); }, true, {HOST_JOY_HAT, 0, -2}},
        {"hat centred", [] { push_hat(0, 0, SDL_HAT_CENTERED); }, false, {}},
        {"joystick button", [] { push_joy_button(0, 2, true); }, true, {HOST_JOY_BUTTON, 0, 2}},
        {"joystick button of no joystick", [] { push_joy_button(2, 0, true); }, false, {}},
    };
    for (const Case& c : cases) {
        // Events left over from the previous case would otherwise be read first and could decide
        // this one.
        drain();
        c.push();
        HostInput chosen{HOST_NONE, 0, 0};
        ASSERT_EQ(round(chosen), c.chosen) << c.what;
        // Cases that choose nothing have an empty host in the table, which is only filler and must
        // not be compared.
        if (!c.chosen) continue;
        EXPECT_EQ(chosen.kind, c.host.kind) << c.what;
        EXPECT_EQ(chosen.joystick, c.host.joystick) << c.what;
        EXPECT_EQ(chosen.value, c.host.value) << c.what;
    }
}

TEST_F(Capture, TimesOutWhenNothingHappensAndIgnoresEarlierInput) {
    push_key(SDLK_a, true); // pressed before the capture: drained
    // The odd value 7 marks the caller's position, so that any write to it during a capture that
    // fails would show.
    HostInput host{HOST_KEY, 0, 7};
    // Time comes from the virtual clock that the fixture installs, so the 5000 ms pass without the
    // test really waiting.
    uint32_t start = host_ticks();
    // The lambda captures nothing and can only reach a variable with static storage. Being static
    // it outlives the test body, hence the explicit reset for repeated runs.
    static uint32_t rounds;
    rounds = 0;
    EXPECT_EQ(capture_binding(BIND_KEY, key_event("key_a"), 5000, host, [] { ++rounds; }), nullptr);
    EXPECT_GE(host_ticks() - start, 5000u);
    EXPECT_LT(host_ticks() - start, 5100u);
    // The caller's step (the binding screen presents there) runs once per 1 ms round.
    EXPECT_EQ(rounds, host_ticks() - start);
    EXPECT_EQ(host.kind, HOST_KEY);
    EXPECT_EQ(host.value, 7);
    // The key pressed beforehand is the very one the capture would have bound, so an empty list
    // proves it was not taken.
    EXPECT_EQ(mapper.key_lists[SDLK_a].count, 0);
}

TEST_F(Capture, TheChosenInputGetsTheBindingOnce) {
    int a = key_event("key_a");
    HostInput host{HOST_NONE, 0, 0};
    const HostInput space{HOST_KEY, 0, SDLK_SPACE};
    // With one binding already in the list, the new one has to be appended at index 1 and not
    // replace what is there.
    bind(mapper.key_lists[SDLK_SPACE], BIND_KEY, key_event("key_space"));

    Binding* added = bind_chosen_input(BIND_KEY, a, space, host);
    ASSERT_EQ(added, &mapper.key_lists[SDLK_SPACE].bindings[1]);
    EXPECT_EQ(added->kind, BIND_KEY);
    EXPECT_EQ(added->value, a);
    EXPECT_EQ(added->mods, 0);
    EXPECT_EQ(host.kind, HOST_KEY);
    EXPECT_EQ(host.value, SDLK_SPACE);

    // Already bound there: the same binding, nothing appended.
    added->mods = MOD_2;
    HostInput again{HOST_NONE, 0, 0};
    // The modifiers were changed just before, and still the binding counts as present: kind and
    // value alone decide, and the existing modifiers survive.
    EXPECT_EQ(bind_chosen_input(BIND_KEY, a, space, again), added);
    EXPECT_EQ(mapper.key_lists[SDLK_SPACE].count, 2);
    EXPECT_EQ(again.value, SDLK_SPACE);

    // A full list takes nothing and leaves the caller's host alone.
    const HostInput left_button{HOST_MOUSE_BUTTON, 0, 0};
    // The filler has a different kind, so key_a is not found in the list and would need a new
    // entry, for which there is no room.
    for (int i = 0; i < MAX_BINDINGS; ++i)
        bind(mapper.mouse_button_lists[0], BIND_MOUSE_BUTTON, 1);
    HostInput untouched{HOST_KEY, 0, 5};
    EXPECT_EQ(bind_chosen_input(BIND_KEY, a, left_button, untouched), nullptr);
    EXPECT_EQ(mapper.mouse_button_lists[0].count, MAX_BINDINGS);
    EXPECT_EQ(untouched.kind, HOST_KEY);
    EXPECT_EQ(untouched.value, 5);
}

// Input queued before a capture is discarded, but a window close queued before it still has to end
// the program. EXPECT_EXIT runs the call in a child process, so the test program itself goes on.
TEST_F(Capture, WindowCloseWhileWaitingExitsWith0) {
    push_quit();
    HostInput host{HOST_NONE, 0, 0};
    EXPECT_EXIT(capture_binding(BIND_KEY, 0, 5000, host, nullptr), ::testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

class MapperStart : public InputFixture {};

// The program start of the input: the emulated state cleared, then the mapper started.
TEST_F(MapperStart, ClearsTheStateAndLoadsTheFileOrTheDefaults) {
    const char* const bad_format = "Warning: Mapper file is not properly formatted; Reverting to defaults.\n";
    // This text is a marker and not file content. The loop below compares the pointer, so only the
    // case that uses this very variable makes a directory.
    const char* const directory = "a directory";
    // The two counts tell which mapping is in force. By default Enter has two bindings and A one,
    // while the valid file leaves Enter with none. In the case that turns bad part way, key_a was
    // meant for key 13, so a count of exactly 2 on Enter shows that nothing of the rejected file
    // remains.
    struct Case {
        const char* what;
        const char* file; // null: no mapper file
        int enter_bindings, a_bindings;
        const char* log;
    } cases[] = {
        {"no file", nullptr, 2, 1, ""},
        {"a valid file binding one key", "key_b \"key 97\"\n", 0, 1,
         "Warning: Mapper file leaves 113 events without a binding: key_esc, key_f1, key_f2, key_f3, key_f4, "
         "...\n"},
        {"a bad modifier part way", "key_a \"key 13\"\nkey_b \"key 97 alt\"\n", 2, 1, bad_format},
        {"a file that binds nothing", "", 2, 1, bad_format},
        {"a directory of that name", directory, 2, 1,
         "Warning: Mapper file brambleby-lumo-mapper-sdl1_2.map cannot be read (Is a directory); Reverting "
         "to "
         "defaults.\n"},
    };
    for (const Case& c : cases) {
        (void)system((std::string("rm -rf ") + mapper_file_name).c_str());
        if (c.file == directory)
            ASSERT_EQ(mkdir(mapper_file_name, 0700), 0);
        else if (c.file)
            write_file(mapper_file_name, c.file);
        // Leftovers of an earlier run: every one of these has to read zero after the start,
        // whichever way the mapping was obtained.
        input.key_down[30] = 1;
        input.last_key = 0x9E;
        input.joy_axes[2] = 400;
        input.active_mods = MOD_2;
        ::testing::internal::CaptureStderr();
        // Called inside the capture because the warnings go to stderr, and each case expects its
        // exact text, empty when there is simply no file.
        input_start();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.log) << c.what;
        EXPECT_EQ(input.key_down[30], 0) << c.what;
        EXPECT_EQ(input.last_key, 0) << c.what;
        EXPECT_EQ(input.joy_axes[2], 0) << c.what;
        EXPECT_EQ(input.active_mods, 0) << c.what;
        EXPECT_EQ(mapper.key_lists[SDLK_RETURN].count, c.enter_bindings) << c.what;
        EXPECT_EQ(mapper.key_lists[SDLK_a].count, c.a_bindings) << c.what;
    }
    // Defaults are not written to the file at start.
    remove(mapper_file_name);
    input_start();
    EXPECT_NE(access(mapper_file_name, F_OK), 0);
}

} // namespace
