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
// As at program start: the virtual clock removed, its time and oversleep 0.
void host_clock_reset();
