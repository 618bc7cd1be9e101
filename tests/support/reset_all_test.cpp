// The reset before each test: it covers every module reset the sources declare, it puts back
// what a test left behind, and a wait that nothing ends fails its test instead of hanging.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "episode_data/binding.h"
#include "game/actors.h"
#include "game/controls.h"
#include "game/game_state.h"
#include "game/level_loop.h"
#include "game/text_window.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/timing.h"
#include "startup/settings.h"
#include "support/reset_all.h"
#include "support/stall_check.h"

namespace {

bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Skips blanks from i on; returns the position of the next other character.
size_t skip_blanks(const std::string& text, size_t i) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

// The names of the module resets, `void name_reset();` (or `(void)`), declared in text.
void find_resets(const std::string& text, std::set<std::string>& names) {
    for (size_t at = text.find("void"); at != std::string::npos; at = text.find("void", at + 4)) {
        if (at > 0 && is_name_char(text[at - 1])) continue;
        size_t i = at + 4;
        const size_t name_start = skip_blanks(text, i);
        if (name_start == i) continue; // "void" is part of a longer name
        i = name_start;
        while (i < text.size() && is_name_char(text[i]))
            ++i;
        const std::string name = text.substr(name_start, i - name_start);
        const std::string suffix = "_reset";
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        i = skip_blanks(text, i);
        if (i >= text.size() || text[i] != '(') continue;
        i = skip_blanks(text, i + 1);
        if (text.compare(i, 4, "void") == 0) i = skip_blanks(text, i + 4);
        if (i >= text.size() || text[i] != ')') continue;
        i = skip_blanks(text, i + 1);
        if (i < text.size() && text[i] == ';') names.insert(name);
    }
}

// The module resets declared in the headers under dir.
std::set<std::string> declared_resets(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        find_resets({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, names);
    }
    return names;
}

TEST(ModuleResets, TheDeclarationScanFindsResetsAndOnlyThem) {
    struct Case {
        const char* text;
        std::set<std::string> found;
    };
    const Case cases[] = {
        {"void input_reset();", {"input_reset"}},
        {"void  timing_reset ( void ) ;\nvoid ega_reset();", {"timing_reset", "ega_reset"}},
        {"bool console_reset();", {}},              // an operation, not a module reset
        {"void reset_pump_state();", {}},           // not named *_reset
        {"void sound_reset_all();", {}},            // not named *_reset
        {"void speaker_reset(int rate);", {}},      // takes arguments
        {"void level_reset() { level = {}; }", {}}, // a definition
        {"void video_reset(); // frees", {"video_reset"}},
        {"avoid x_reset();", {}},
    };
    for (const Case& c : cases) {
        std::set<std::string> names;
        find_resets(c.text, names);
        EXPECT_EQ(names, c.found) << c.text;
    }
}

TEST(ModuleResets, TheResetBeforeEachTestCallsEveryResetTheSourcesDeclare) {
    const std::filesystem::path src = std::filesystem::path(LUMO_SOURCE_DIR) / "src";
    ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
    const std::set<std::string> declared = declared_resets(src);
    ASSERT_FALSE(declared.empty()) << "no `void *_reset();` found under " << src;
    std::set<std::string> called;
    for (const test_state::ModuleReset& r : test_state::module_resets())
        EXPECT_TRUE(called.insert(r.name).second) << r.name << " is listed twice";
    for (const std::string& name : declared)
        EXPECT_TRUE(called.count(name)) << name << " is declared in src/ but reset_all_modules "
                                        << "(tests/support/reset_all.cpp) does not call it";
    for (const std::string& name : called)
        EXPECT_TRUE(declared.count(name)) << name << " is called but no header of src/ declares it";
}

void ignore_events() {}

TEST(ModuleResets, WhatATestLeftBehindIsBackAsAtProgramStart) {
    static uint8_t ascii[128];
    struct Case {
        const char* what;
        std::function<void()> leave;
        std::function<bool()> fresh;
    };
    const Case cases[] = {
        {"a key held and a press not consumed",
         [] {
             input.key_down[0x01] = 1;
             input.last_key = 0x81;
         },
         [] { return input.key_down[0x01] == 0 && input.last_key == 0; }},
        {"the waits' event source", [] { timing.timing_pump = ignore_events; },
         [] { return timing.timing_pump == nullptr && timing.clock_get == pit_clock_get; }},
        {"the virtual clock", [] { virtual_clock_install(5000); }, [] { return !virtual_clock_active(); }},
        {"a handler slot and a table of the binding",
         [] {
             episode_binding.ep_spawn_objects = ignore_events;
             episode_binding.scan_to_ascii = ascii;
         },
         [] {
             return episode_binding.ep_spawn_objects == nullptr && episode_binding.scan_to_ascii == nullptr;
         }},
        {"a level result and demo mode",
         [] {
             level_loop.level_result = 2;
             controls.demo_mode = DEMO_RECORDING;
             settings.compat_demomode = true;
         },
         [] {
             return level_loop.level_result == 0 && controls.demo_mode == DEMO_OFF &&
                    !settings.compat_demomode;
         }},
        {"the actor table and the game state",
         [] {
             actor_tables.actors[5].type = 40;
             game_state.lives = 1;
         },
         [] { return actor_tables.actors[5].type == 0 && game_state.lives == GameState{}.lives; }},
        {"the text window", [] { text_window.window_center_x = 3; },
         [] { return text_window.window_center_x == 23; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        ASSERT_FALSE(c.fresh()) << "the case leaves nothing behind";
        test_state::reset_all_modules();
        EXPECT_TRUE(c.fresh());
    }
}

// A key wait on the virtual clock while nothing can deliver a key: the wait of the original
// hang (a key left in the emulated input opened the quit prompt of a test that pumps nothing).
TEST(VirtualClockStall, AKeyWaitThatNoInputCanEndFailsTheTestWithAMessage) {
    static uint8_t ascii[128];
    ascii[0x1C] = 13; // Enter
    episode_binding.scan_to_ascii = ascii;
    virtual_clock_install(1000);
    timing.timing_pump = ignore_events;
    timing.timing_present = ignore_events;
    std::string message;
    try {
        bios_key(BIOS_KEY_WAIT);
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    EXPECT_NE(message.find("a wait on the virtual clock has slept"), std::string::npos) << message;
    // It stopped at the limit, not before and not long after.
    EXPECT_GE(virtual_clock_slept(), test_state::stall_limit_ms);
    EXPECT_LT(virtual_clock_slept(), test_state::stall_limit_ms + 10);
}

uint32_t stall_calls;
uint32_t stalled_at;
void count_stall(uint32_t slept_ms) {
    stall_calls++;
    stalled_at = slept_ms;
}

TEST(VirtualClockStall, TheHookIsCalledEachTimeAnotherLimitHasBeenSlept) {
    stall_calls = stalled_at = 0;
    virtual_clock_install(0);
    virtual_clock_set_stall_hook(50, count_stall);
    virtual_clock_advance(1000); // time the test moves itself is no sleep
    for (int i = 0; i < 49; ++i)
        host_delay(1);
    EXPECT_EQ(stall_calls, 0u);
    host_delay(1);
    EXPECT_EQ(stall_calls, 1u);
    EXPECT_EQ(stalled_at, 50u);
    virtual_clock_set_oversleep(4); // oversleep counts as sleep
    for (int i = 0; i < 10; ++i)
        host_delay(1);
    EXPECT_EQ(stall_calls, 2u);
    EXPECT_EQ(stalled_at, 100u);
    EXPECT_EQ(virtual_clock_slept(), 100u);

    // A new install starts the count again.
    virtual_clock_install(0);
    EXPECT_EQ(virtual_clock_slept(), 0u);
    host_delay(49);
    EXPECT_EQ(stall_calls, 2u);
    host_delay(1);
    EXPECT_EQ(stall_calls, 3u);

    // Without the virtual clock nothing is counted (host_delay sleeps for real).
    virtual_clock_remove();
    host_delay(1);
    EXPECT_EQ(virtual_clock_slept(), 50u);
    EXPECT_EQ(stall_calls, 3u);
}

} // namespace
