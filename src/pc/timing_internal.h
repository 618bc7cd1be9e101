// The timing module's own clock state, readable by its tests. Nothing else includes this.
#pragma once
#include <cstdint>

struct TimingInternals {
    int64_t refresh_period_us = 14268; // the vga period until start_emulated_time sets it
    int64_t deadline_us = 0;           // the last refresh or tick deadline waited for
    int64_t lateness_us = 0;           // subtracted from the host time when the clock is read
    uint32_t tick_base = 0;            // added to the clock reading; moved by pit_clock_set
    uint32_t tick_lag = 0;             // subtracted from the clock reading
    bool resync_pending = true;        // the next timed wait restarts from the present moment
    uint32_t last_present_ms = 0;      // host ms of the last presentation by the waits
};

const TimingInternals& timing_internals();
