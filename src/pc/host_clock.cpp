// The host's millisecond clock, with a virtual clock for tests in its place when installed.
#include "pc/host_clock.h"
#include <SDL.h>

namespace {
bool virtual_on = false;
uint32_t virtual_ms = 0;
uint32_t virtual_oversleep_ms = 0;
} // namespace

uint32_t host_ticks() { return virtual_on ? virtual_ms : SDL_GetTicks(); }

void host_delay(uint32_t ms) {
    if (virtual_on) {
        // The host never wakes early; it may wake late by the oversleep.
        virtual_ms += ms + virtual_oversleep_ms;
        return;
    }
    SDL_Delay(ms);
}

void virtual_clock_install(uint32_t start_ms) {
    virtual_on = true;
    virtual_ms = start_ms;
    virtual_oversleep_ms = 0;
}

void virtual_clock_remove() {
    virtual_on = false;
    virtual_oversleep_ms = 0;
}

bool virtual_clock_active() { return virtual_on; }
void virtual_clock_advance(uint32_t ms) { virtual_ms += ms; }
void virtual_clock_set_oversleep(uint32_t extra_ms) { virtual_oversleep_ms = extra_ms; }
