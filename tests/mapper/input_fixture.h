// Shared fixture of the input and mapper tests: a scratch working directory, SDL's dummy video
// driver with a window surface (so events can be pushed and the mouse grabbed), the virtual
// clock, and empty emulated state and binding lists.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mapper/mapper.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "startup/bytes.h"
#include "startup/scratch_dir.h"
#include "startup/settings.h"
#include "support/global_state.h"

// Gives the input and mapper tests a clean start and the means to feed them: comparing and
// printing bindings, pushing made-up SDL events, filling binding lists directly, and handling
// small text files. SetUp enters the scratch folder, brings up SDL and then resets the global
// settings, clock, mapper and input, and TearDown undoes this in about the reverse order. Tests
// act on those globals, so nothing may survive from one test to the next. The helpers are static,
// so lambdas without captures in the case tables can call them.
inline bool operator==(const Binding& a, const Binding& b) {
    return a.kind == b.kind && a.value == b.value && a.mods == b.mods;
}
// gtest uses this when a comparison fails; without it a binding would be shown as raw bytes.
inline std::ostream& operator<<(std::ostream& o, const Binding& b) {
    return o << "{" << b.kind << ", " << b.value << ", " << b.mods << "}";
}

class InputFixture : public ::testing::Test {
protected:
    // A failed assertion here skips the test body but not TearDown, which therefore also runs
    // after a partial set-up.
    void SetUp() override {
        ASSERT_TRUE(scratch_.enter("lumo-input"));

        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(320, 200, 0, SDL_SWSURFACE), nullptr) << SDL_GetError();
        // Opening the window can queue events of its own, so the queue is emptied after that and
        // not before.
        drain();
        settings_reset(); // a window, the cursor shown while the mouse is free
        virtual_clock_install(1000);
        mapper_reset();
        input_reset();
    }

    void TearDown() override {
        mapper_reset();
        input_reset();
        settings_reset();
        host_clock_reset();
        test_state::close_display();
        scratch_.leave();
    }

    static void drain() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }

    // SDL 1.2 returns 0 on success and -1 if the queue is full. A failure here ends only this
    // helper, while the calling test runs on and is marked as failed.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }
    static void push_key(int sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = static_cast<SDLKey>(sym);
        push(e);
    }
    // Takes SDL's number, which starts at 1, unlike the joystick buttons below, which start at 0.
    static void push_button(int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(button);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    // Only the relative motion is set; the absolute position stays 0.
    static void push_motion(int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = static_cast<Sint16>(dx);
        e.motion.yrel = static_cast<Sint16>(dy);
        push(e);
    }
    // The joystick is just a number in the event, so no device needs to be present or open.
    static void push_axis(int joystick, int axis, int value) {
        SDL_Event e{};
        e.type = SDL_JOYAXISMOTION;
        e.jaxis.which = static_cast<Uint8>(joystick);
        e.jaxis.axis = static_cast<Uint8>(axis);
        e.jaxis.value = static_cast<Sint16>(value);
        push(e);
    }
    static void push_hat(int joystick, int hat, int value) {
        SDL_Event e{};
        e.type = SDL_JOYHATMOTION;
        e.jhat.which = static_cast<Uint8>(joystick);
        e.jhat.hat = static_cast<Uint8>(hat);
        e.jhat.value = static_cast<Uint8>(value);
        push(e);
    }
    static void push_joy_button(int joystick, int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.which = static_cast<Uint8>(joystick);
        e.jbutton.button = static_cast<Uint8>(button);
        e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    static void push_quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        push(e);
    }

    // Appends as given, with no check for duplicates, so a test can fill a list with copies of one
    // binding. The assertion stops a write past the end of a full list.
    static void bind(BindingList& list, int kind, int value, int mods = 0) {
        ASSERT_LT(list.count, MAX_BINDINGS);
        list.bindings[list.count++] = Binding{kind, value, mods};
    }
    // The index of a key event by name.
    static int key_event(const char* name) {
        // Key events lead the table, so the index returned serves as the BIND_KEY value and as the
        // index into the key tables. An unknown name fails the test but still returns 0, a valid
        // index.
        for (int i = 0; i < KEY_EVENT_COUNT; ++i)
            if (std::string(event_table[i].name) == name) return i;
        ADD_FAILURE() << "no key event " << name;
        return 0;
    }

    static void write_file(const std::string& name, const std::string& text) {
        // Binary mode keeps line ends such as CRLF untouched, and the stream is closed on return,
        // so the text is on disk before a load.
        std::ofstream f(name, std::ios::binary);
        f << text;
    }
    static std::string read_file(const std::string& name) {
        std::vector<uint8_t> bytes;
        read_whole_file(name.c_str(), bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream s(text);
        std::string line;
        // The newline that ends the last line adds no empty line, so the size equals the number of
        // lines written.
        while (std::getline(s, line))
            lines.push_back(line);
        return lines;
    }

    ScratchFolder scratch_;
};
