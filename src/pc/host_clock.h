// The host's millisecond clock and sleep, behind a seam so timing rules can be tested on a
// virtual clock. Everything that would call SDL_GetTicks or SDL_Delay calls these instead.
#pragma once
#include <cstdint>

uint32_t host_ticks();        // SDL_GetTicks()
void host_delay(uint32_t ms); // SDL_Delay(ms)

// Test seam: with a virtual clock installed, host_ticks reads it and host_delay advances it
// (plus any oversleep set with virtual_clock_set_oversleep) instead of sleeping.
void virtual_clock_install(uint32_t start_ms);
void virtual_clock_remove();
bool virtual_clock_active();
void virtual_clock_advance(uint32_t ms);
void virtual_clock_set_oversleep(uint32_t extra_ms); // added to every host_delay
// A wait that nothing can end (a key wait with no input coming) would sleep on the virtual
// clock for ever. With a stall hook set, host_delay calls it each time another limit_ms of
// virtual time has been slept since the clock was installed; a test's hook fails the test.
void virtual_clock_set_stall_hook(uint32_t limit_ms, void (*hook)(uint32_t slept_ms));
// The virtual time slept through host_delay since the clock was installed.
uint32_t virtual_clock_slept();
// As at program start: the virtual clock removed, its time and oversleep 0, no stall hook.
void host_clock_reset();
