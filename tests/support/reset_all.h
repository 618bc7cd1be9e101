// Every module record of the program back to how a fresh process has it, before each test: the
// tests of the binary run in one process in any order, so nothing one test leaves behind (a key
// held in the emulated input, a handler slot, a pending resynchronisation) may reach the next.
#pragma once

#include <string>
#include <vector>

namespace test_state {

struct ModuleReset {
    const char* name; // the reset function's name, as its header declares it
    void (*reset)();
};

// Every *_reset() of the program, each called by reset_all_modules. A unit test compares this
// list with the declarations in src/, so a module added without its reset here fails it.
const std::vector<ModuleReset>& module_resets();

// Calls every reset of module_resets. Closes nothing of SDL's: a suite may keep SDL up.
void reset_all_modules();

} // namespace test_state
