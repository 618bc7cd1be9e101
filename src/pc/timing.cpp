// Placeholder until the timing module is written.
#include "pc/timing.h"
int64_t refresh_period_us, deadline_us, lateness_us;
uint32_t tick_base, tick_lag, last_present_ms, frame_mark;
bool resync_pending;
uint32_t pit_clock_get() { return 0; }
void pit_clock_set(uint32_t) {}
uint32_t pit_clock_raw() { return 0; }
uint32_t mark_read() { return frame_mark; }
void mark_write(uint32_t v) { frame_mark = v; }
void wait_refresh(int16_t) {}
void wait_ticks_since(uint32_t, uint16_t) {}
void busy_wait_step() {}
void wait_step() {}
bool present_if_needed() { return false; }
void start_emulated_time(int) {}
