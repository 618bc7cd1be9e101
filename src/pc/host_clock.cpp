// Placeholder until the host clock module is written.
#include "pc/host_clock.h"
#include <SDL.h>
uint32_t host_ticks() { return SDL_GetTicks(); }
void host_delay(uint32_t ms) { SDL_Delay(ms); }
void virtual_clock_install(uint32_t) {}
void virtual_clock_remove() {}
bool virtual_clock_active() { return false; }
void virtual_clock_advance(uint32_t) {}
void virtual_clock_set_oversleep(uint32_t) {}
