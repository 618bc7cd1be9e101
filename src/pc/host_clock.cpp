// The host's millisecond clock, with a virtual clock for tests in its place when installed.
#include "pc/host_clock.h"
#include <SDL.h>

namespace {
// The virtual clock of the tests (off at start: the host clock is SDL's).
struct HostClockState {
    bool virtual_on = false;
    uint32_t virtual_ms = 0;
    uint32_t virtual_oversleep_ms = 0;
    uint32_t slept_ms = 0;       // slept through host_delay since the install
    uint32_t stall_limit_ms = 0; // the stall hook's period of sleep
    uint32_t stall_next_ms = 0;  // the sleep at which the hook is called next
    void (*stall_hook)(uint32_t slept_ms) = nullptr;
};
HostClockState host_clock;
} // namespace

void host_clock_reset() { host_clock = HostClockState{}; }

uint32_t host_ticks() { return host_clock.virtual_on ? host_clock.virtual_ms : SDL_GetTicks(); }

void host_delay(uint32_t ms) {
    if (host_clock.virtual_on) {
        // The host never wakes early; it may wake late by the oversleep.
        const uint32_t slept = ms + host_clock.virtual_oversleep_ms;
        host_clock.virtual_ms += slept;
        host_clock.slept_ms += slept;
        if (host_clock.stall_hook && host_clock.slept_ms >= host_clock.stall_next_ms) {
            host_clock.stall_next_ms = host_clock.slept_ms + host_clock.stall_limit_ms;
            host_clock.stall_hook(host_clock.slept_ms);
        }
        return;
    }
    SDL_Delay(ms);
}

void virtual_clock_install(uint32_t start_ms) {
    host_clock.virtual_on = true;
    host_clock.virtual_ms = start_ms;
    host_clock.virtual_oversleep_ms = 0;
    host_clock.slept_ms = 0;
    host_clock.stall_next_ms = host_clock.stall_limit_ms;
}

void virtual_clock_remove() {
    host_clock.virtual_on = false;
    host_clock.virtual_oversleep_ms = 0;
}

bool virtual_clock_active() { return host_clock.virtual_on; }
void virtual_clock_advance(uint32_t ms) { host_clock.virtual_ms += ms; }
void virtual_clock_set_oversleep(uint32_t extra_ms) { host_clock.virtual_oversleep_ms = extra_ms; }

void virtual_clock_set_stall_hook(uint32_t limit_ms, void (*hook)(uint32_t slept_ms)) {
    host_clock.stall_limit_ms = limit_ms;
    host_clock.stall_hook = limit_ms ? hook : nullptr;
    host_clock.stall_next_ms = host_clock.slept_ms + limit_ms;
}

uint32_t virtual_clock_slept() { return host_clock.slept_ms; }
