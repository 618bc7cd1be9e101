// The emulated keyboard, mouse and game port as the event pump fills them from host events.
#include <SDL.h>
#include <gtest/gtest.h>

#include "mapper/input_fixture.h"
#include "mapper/mapper.h"
#include "pc/host_clock.h"
#include "pc/input.h"

namespace {

constexpr uint8_t SCAN_A = 30, SCAN_RIGHT = 77, SCAN_F9 = 67;

class Pump : public InputFixture {};

// Pumps after moving the virtual clock on by ms and reports whether a key press or repeat
// arrived (bit 7 of input.last_key, which the game clears when it consumes the key).
bool key_arrived_after(uint32_t ms) {
    virtual_clock_advance(ms);
    pump_events();
    bool arrived = (input.last_key & 0x80) != 0;
    input.last_key &= 0x7F;
    return arrived;
}

TEST_F(Pump, HeldKeyRepeatsAfter500msThenEvery34msUntilReleased) {
    default_mapping();
    push_key(SDLK_a, true);
    pump_events();
    EXPECT_EQ(input.key_down[SCAN_A], 1);
    EXPECT_EQ(input.last_key, SCAN_A | 0x80);
    input.last_key &= 0x7F;

    EXPECT_FALSE(key_arrived_after(499));
    EXPECT_TRUE(key_arrived_after(1)); // 500 ms after the press
    EXPECT_FALSE(key_arrived_after(33));
    EXPECT_TRUE(key_arrived_after(1)); // 34 ms after the first repeat
    EXPECT_FALSE(key_arrived_after(33));
    EXPECT_TRUE(key_arrived_after(1));
    EXPECT_EQ(input.last_key & 0x7F, SCAN_A);

    push_key(SDLK_a, false);
    pump_events();
    EXPECT_EQ(input.key_down[SCAN_A], 0);
    EXPECT_FALSE(key_arrived_after(1000));
    EXPECT_EQ(input.key_down[SCAN_A], 0);
}

TEST_F(Pump, ResetPumpStateStopsTheRepeat) {
    default_mapping();
    push_key(SDLK_a, true);
    pump_events();
    input.last_key = 0;
    reset_pump_state();
    EXPECT_FALSE(key_arrived_after(600));
}

TEST_F(Pump, KeyBoundWithMod1NeedsItsModifierHeld) {
    bind(mapper.key_lists[SDLK_b], BIND_KEY, key_event("key_a"), MOD_1);
    bind(mapper.key_lists[SDLK_LCTRL], BIND_MODIFIER, MOD_1);

    push_key(SDLK_b, true);
    pump_events();
    EXPECT_EQ(input.key_down[SCAN_A], 0);
    EXPECT_EQ(input.last_key, 0);
    push_key(SDLK_b, false);

    push_key(SDLK_LCTRL, true);
    push_key(SDLK_b, true);
    pump_events();
    EXPECT_EQ(input.active_mods, MOD_1);
    EXPECT_EQ(input.key_down[SCAN_A], 1);
    EXPECT_EQ(input.last_key, SCAN_A | 0x80);

    // Without the modifier the same key releases the emulated key (and its repeat).
    push_key(SDLK_LCTRL, false);
    push_key(SDLK_b, true);
    pump_events();
    EXPECT_EQ(input.active_mods, 0);
    EXPECT_EQ(input.key_down[SCAN_A], 0);
    input.last_key = 0;
    EXPECT_FALSE(key_arrived_after(600)); // no repeat either
    EXPECT_EQ(input.key_down[SCAN_A], 0);
}

TEST_F(Pump, MouseMotionMovesTheMouseAndDecays10msAfterTheLastMotion) {
    default_mapping();
    // A game-port axis on the right direction shows when that direction is applied with 0.
    bind(mapper.mouse_axis_lists[MOUSE_RIGHT], BIND_JOY_AXIS, 3);
    input.mouse_grabbed = true;
    input.mouse_x = 100;
    input.mouse_y = 50;

    push_motion(3, 0);
    pump_events();
    EXPECT_EQ(input.mouse_x, 103);
    EXPECT_EQ(input.mouse_y, 50);
    EXPECT_EQ(input.joy_axes[2], (3 * 4096 + 32768) * 500 / 65535);

    virtual_clock_advance(9);
    pump_events();
    EXPECT_NE(input.joy_axes[2], 250);
    virtual_clock_advance(1);
    pump_events();
    EXPECT_EQ(input.joy_axes[2], 250);
    EXPECT_EQ(input.mouse_x, 103);
}

TEST_F(Pump, MouseMotionIsIgnoredWhileTheMouseIsFree) {
    default_mapping();
    input.mouse_x = 100;
    push_motion(5, 5);
    pump_events();
    EXPECT_EQ(input.mouse_x, 100);
    EXPECT_EQ(input.mouse_y, 0);
    // Nor is it seen: no decay releases the mouse directions afterwards.
    bind(mapper.mouse_axis_lists[MOUSE_RIGHT], BIND_JOY_AXIS, 3);
    input.joy_axes[2] = 400;
    virtual_clock_advance(10);
    pump_events();
    EXPECT_EQ(input.joy_axes[2], 400);
}

TEST_F(Pump, JoystickAxisValuesReachBothDirections) {
    int j = add_joystick_lists(2, 2, 0);
    // Axis 0's positive list drives game-port axis 1, its negative list axis 2, so both
    // directions can be seen at once.
    bind(mapper.joystick_lists[j].axis_lists[0], BIND_JOY_AXIS, 1);
    bind(mapper.joystick_lists[j].axis_lists[1], BIND_JOY_AXIS, -2);
    struct Case {
        int value;
        uint16_t positive, negative;
    } cases[] = {
        {-32768, 250, 0}, {-1, 250, 250}, {0, 250, 250}, {16384, 375, 250}, {32767, 500, 250},
    };
    for (const Case& c : cases) {
        push_axis(j, 0, c.value);
        pump_events();
        EXPECT_EQ(input.joy_axes[0], c.positive) << c.value;
        EXPECT_EQ(input.joy_axes[1], c.negative) << c.value;
    }
}

TEST_F(Pump, HatReleasesTheOldDirectionBeforePressingTheNew) {
    add_joystick_lists(0, 0, 1);
    default_mapping(); // hat 0: right +1, left -1 on game-port axis 1 (and down/up on axis 2)
    push_hat(0, 0, SDL_HAT_LEFT);
    pump_events();
    EXPECT_EQ(input.joy_axes[0], 0);
    EXPECT_EQ(input.joy_axes[1], 250);
    // Left released (250) first, then right pressed (500): the press must win.
    push_hat(0, 0, SDL_HAT_RIGHT);
    pump_events();
    EXPECT_EQ(input.joy_axes[0], 500);

    // The same order with both directions bound to one key.
    bind(mapper.joystick_lists[0].hat_lists[HAT_UP], BIND_KEY, key_event("key_a"));
    bind(mapper.joystick_lists[0].hat_lists[HAT_DOWN], BIND_KEY, key_event("key_a"));
    push_hat(0, 0, SDL_HAT_UP);
    push_hat(0, 0, SDL_HAT_DOWN);
    pump_events();
    EXPECT_EQ(input.key_down[SCAN_A], 1);
    push_hat(0, 0, SDL_HAT_CENTERED);
    pump_events();
    EXPECT_EQ(input.key_down[SCAN_A], 0);
    EXPECT_EQ(input.joy_axes[0], 250);
    EXPECT_EQ(input.joy_axes[1], 250);
}

TEST_F(Pump, JoystickButtonsFollowTheirLists) {
    add_joystick_lists(6, 0, 0);
    default_mapping();
    push_joy_button(0, 4, true); // button 4 wraps to game-port button bit 0
    push_joy_button(0, 3, true);
    pump_events();
    EXPECT_EQ(input.joy_buttons, 1 | 8);
    push_joy_button(0, 4, false);
    pump_events();
    EXPECT_EQ(input.joy_buttons, 8);
}

TEST_F(Pump, ClickWhileTheMouseIsFreeOnlyGrabsIt) {
    default_mapping();
    push_button(1, true);
    pump_events();
    EXPECT_TRUE(input.mouse_grabbed);
    EXPECT_EQ(input.mouse_buttons, 0);
    push_button(1, false);
    push_button(3, true);
    pump_events();
    EXPECT_EQ(input.mouse_buttons, 2); // right button
    push_button(3, false);
    pump_events();
    EXPECT_EQ(input.mouse_buttons, 0);
}

TEST_F(Pump, InputsWithoutListsChangeNothing) {
    add_joystick_lists(2, 2, 1);
    default_mapping();
    input.mouse_grabbed = true;
    push_button(4, true); // the wheel
    push_button(5, true);
    push_button(4, false);
    push_button(5, false);
    push_key(SDLK_LAST, true); // beyond the last key symbol
    push_key(400, true);
    push_axis(1, 0, 32767); // no such joystick
    push_axis(0, 2, 32767); // no such axis
    push_hat(0, 1, SDL_HAT_LEFT);
    push_joy_button(0, 2, true);
    pump_events();
    EXPECT_EQ(input.mouse_buttons, 0);
    EXPECT_EQ(input.joy_buttons, 0);
    for (uint16_t a : input.joy_axes)
        EXPECT_EQ(a, 0);
    for (uint8_t k : input.key_down)
        EXPECT_EQ(k, 0);
    EXPECT_EQ(input.last_key, 0);
}

TEST_F(Pump, WindowCloseShutsDownAndExitsWith0) {
    push_quit();
    EXPECT_EXIT(pump_events(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Pump, CtrlF9EndsTheProgramAndF9AloneIsAKey) {
    default_mapping();
    push_key(SDLK_F9, true);
    push_key(SDLK_F9, false);
    pump_events();
    EXPECT_EQ(input.last_key, SCAN_F9 | 0x80);
    push_key(SDLK_LCTRL, true);
    push_key(SDLK_F9, true);
    EXPECT_EXIT(pump_events(), ::testing::ExitedWithCode(0), "");
}

class ApplyBinding : public InputFixture {};

TEST_F(ApplyBinding, EachKindChangesItsEmulatedInput) {
    Binding right{BIND_MOUSE_AXIS, 1, 0}, left{BIND_MOUSE_AXIS, -1, 0};
    Binding down{BIND_MOUSE_AXIS, 2, 0}, up{BIND_MOUSE_AXIS, -2, 0};
    input.mouse_x = 637;
    apply_binding(right, 5 * 4096);
    EXPECT_EQ(input.mouse_x, 639);
    input.mouse_x = 2;
    apply_binding(left, 5 * 4096 + 4095); // the distance is truncated to 5
    EXPECT_EQ(input.mouse_x, 0);
    input.mouse_y = 197;
    apply_binding(down, 3 * 4096);
    EXPECT_EQ(input.mouse_y, 199);
    apply_binding(up, 10 * 4096);
    EXPECT_EQ(input.mouse_y, 189);

    // Mouse buttons need their modifiers; game-port buttons and axes ignore them.
    Binding middle{BIND_MOUSE_BUTTON, 4, MOD_2};
    apply_binding(middle, 32767);
    EXPECT_EQ(input.mouse_buttons, 0);
    input.active_mods = MOD_2 | MOD_3;
    apply_binding(middle, 32767);
    EXPECT_EQ(input.mouse_buttons, 4);
    input.active_mods = 0;
    apply_binding(Binding{BIND_JOY_BUTTON, 8, MOD_3}, 32767);
    EXPECT_EQ(input.joy_buttons, 8);
    apply_binding(Binding{BIND_JOY_AXIS, -4, MOD_3}, 32767);
    EXPECT_EQ(input.joy_axes[3], 0);

    // Pressed means above 16383.
    Binding a{BIND_KEY, key_event("key_a"), 0};
    apply_binding(a, 16383);
    EXPECT_EQ(input.key_down[SCAN_A], 0);
    apply_binding(a, 16384);
    EXPECT_EQ(input.key_down[SCAN_A], 1);
    // The press starts the typematic repeat, the first repeat due 500 ms later.
    input.last_key = 0;
    EXPECT_FALSE(key_arrived_after(499));
    EXPECT_TRUE(key_arrived_after(1));
    EXPECT_EQ(input.last_key & 0x7F, SCAN_A);

    Binding mod3{BIND_MODIFIER, MOD_3, 0};
    apply_binding(mod3, 32767);
    EXPECT_EQ(input.active_mods, MOD_3);
    apply_binding(mod3, 0);
    EXPECT_EQ(input.active_mods, 0);

    // Keys sharing a scan code: keypad 6 and the right arrow.
    apply_binding(Binding{BIND_KEY, key_event("key_kp_6"), 0}, 32767);
    EXPECT_EQ(input.key_down[SCAN_RIGHT], 1);
    apply_binding(Binding{BIND_KEY, key_event("key_right"), 0}, 0);
    EXPECT_EQ(input.key_down[SCAN_RIGHT], 0);
}

TEST_F(ApplyBinding, MouseCaptureActionTogglesTheGrab) {
    Binding capture{BIND_HOST_ACTION, ACTION_MOUSE_CAPTURE, MOD_1};
    apply_binding(capture, 32767);
    EXPECT_FALSE(input.mouse_grabbed); // mod1 not held
    input.active_mods = MOD_1;
    apply_binding(capture, 32767);
    EXPECT_TRUE(input.mouse_grabbed);
    apply_binding(capture, 0); // a release does nothing
    EXPECT_TRUE(input.mouse_grabbed);
    apply_binding(capture, 32767);
    EXPECT_FALSE(input.mouse_grabbed);
}

TEST_F(ApplyBinding, ShutdownActionExitsWith0) {
    Binding quit{BIND_HOST_ACTION, ACTION_SHUTDOWN, 0};
    apply_binding(quit, 0); // released: nothing
    EXPECT_EXIT(apply_binding(quit, 32767), ::testing::ExitedWithCode(0), "");
}

class Polling : public InputFixture {};

// (The dummy video driver cannot grab, so only the cursor is checked here.)
TEST_F(Polling, SetMouseGrabHidesTheCursor) {
    struct Case {
        bool always_hide, on;
        int cursor;
    } cases[] = {{false, true, 0}, {false, false, 1}, {true, false, 0}, {true, true, 0}};
    for (const Case& c : cases) {
        settings.alwayshidecursor = c.always_hide;
        set_mouse_grab(c.on);
        EXPECT_EQ(input.mouse_grabbed, c.on);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.cursor) << c.always_hide << c.on;
    }
}

TEST_F(Polling, QuitRequestedStopsAtTheFirstCloseRequest) {
    EXPECT_FALSE(quit_requested());
    push_key(SDLK_a, true);
    EXPECT_FALSE(quit_requested());
    EXPECT_FALSE(input_pressed()); // the key was dropped

    push_key(SDLK_a, true);
    push_quit();
    push_key(SDLK_b, true);
    EXPECT_TRUE(quit_requested());
    EXPECT_TRUE(input_pressed()); // the key after the close request stays queued
    EXPECT_FALSE(input_pressed());
}

TEST_F(Polling, InputPressedTakesOneEvent) {
    struct Case {
        const char* what;
        void (*push)();
        bool pressed;
    } cases[] = {
        {"key down", [] { push_key(SDLK_x, true); }, true},
        {"key up", [] { push_key(SDLK_x, false); }, false},
        {"mouse button down", [] { push_button(4, true); }, true},
        {"mouse button up", [] { push_button(1, false); }, false},
        {"joystick button down", [] { push_joy_button(0, 0, true); }, true},
        {"joystick axis", [] { push_axis(0, 0, 30000); }, false},
        {"mouse motion", [] { push_motion(1, 1); }, false},
        {"window close", [] { push_quit(); }, true},
        {"nothing", [] {}, false},
    };
    for (const Case& c : cases) {
        c.push();
        EXPECT_EQ(input_pressed(), c.pressed) << c.what;
        drain();
    }
}

TEST_F(Polling, JoyButtonPressedPrefersButton1) {
    struct Case {
        uint8_t buttons;
        int result;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {12, 0}, {6, 2}};
    for (const Case& c : cases) {
        input.joy_buttons = c.buttons;
        EXPECT_EQ(joy_button_pressed(), c.result) << int(c.buttons);
    }
}

} // namespace
