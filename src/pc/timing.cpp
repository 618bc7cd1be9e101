// The emulated PIT clock (1193182 / 8192 ticks per second) and the waits through which the game
// yields to the host. Deadlines lie on an exact grid of emulated time, so a host that wakes late
// never makes the game drift: the lateness is hidden from the game clock instead of accumulated.
#include "pc/timing.h"
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/video.h"
#include "pc/host_clock.h"
#include "pc/input.h"
#include "pc/timing_internal.h"

TimingState timing;

namespace {

// The clock state of this module; readable by the tests through timing_internals.
TimingInternals pit;

constexpr int64_t pit_hz_times_8192 = 1193182; // PIT input clock; one interrupt per 8192 counts
constexpr int64_t us_times_8192 = 8192000000;  // 8192 x one million

int64_t now_us() { return int64_t(host_ticks()) * 1000; }

void present_now(uint32_t now_ms) {
    if (timing.timing_present)
        timing.timing_present();
    else
        present_frame();
    pit.last_present_ms = now_ms;
}

void pump() {
    if (timing.timing_pump)
        timing.timing_pump();
    else
        pump_events();
}

// Restarts the deadline from the present moment after time spent outside the timed waits.
void resynchronise() {
    pit.resync_pending = false;
    present_now(host_ticks());
    pit.lateness_us = 0;
    pit.deadline_us = now_us();
}

void wait_until_deadline() {
    pump();
    while (now_us() < pit.deadline_us) {
        wait_step();
        pump();
    }
}

} // namespace

uint32_t ticks_at_us(int64_t t_us) { return uint32_t(t_us * pit_hz_times_8192 / us_times_8192); }

int64_t us_at_ticks(uint32_t ticks) {
    // The product of a full 32-bit count and 8192000000 needs more than 63 bits.
    return int64_t(__int128(ticks) * us_times_8192 / pit_hz_times_8192);
}

uint32_t pit_clock_get() { return ticks_at_us(now_us() - pit.lateness_us) + pit.tick_base - pit.tick_lag; }

void pit_clock_set(uint32_t v) { pit.tick_base += v - pit_clock_get(); }

uint32_t pit_clock_raw() { return ticks_at_us(now_us()) + pit.tick_base; }

uint32_t mark_read() { return timing.frame_mark; }

void mark_write(uint32_t v) { timing.frame_mark = v; }

void install_clock_slots(bool demomode) {
    timing.clock_get = demomode ? mark_read : pit_clock_get;
    timing.clock_set = demomode ? mark_write : pit_clock_set;
    timing.frame_mark_get = demomode ? pit_clock_get : mark_read;
    timing.frame_mark_set = demomode ? pit_clock_set : mark_write;
}

void timing_reset() {
    timing = TimingState{};
    pit = TimingInternals{};
}

const TimingInternals& timing_internals() { return pit; }

bool present_if_needed() {
    uint32_t now_ms = host_ticks();
    if (!ega_screen.screen_dirty && uint32_t(now_ms - pit.last_present_ms) <= 99) return false;
    present_now(now_ms);
    return true;
}

void wait_step() {
    if (!present_if_needed()) host_delay(1);
}

void busy_wait_step() {
    present_if_needed();
    host_delay(1);
    pump();
    pit.resync_pending = true;
}

void wait_refresh(int16_t n) {
    if (pit.resync_pending) resynchronise();
    if (n > 0)
        pit.deadline_us =
            pit.deadline_us - pit.deadline_us % pit.refresh_period_us + int64_t(n) * pit.refresh_period_us;
    wait_until_deadline();
    pit.tick_lag = 0;
    pit.lateness_us = now_us() - pit.deadline_us;
}

void wait_ticks_since(uint32_t start, uint16_t count) {
    if (((pit_clock_get() - start) & 0xFFFF) >= count) return;
    if (pit.resync_pending) {
        resynchronise();
        pit.tick_lag = 0;
    }
    uint32_t target = start + count;
    int64_t target_us = us_at_ticks(target - pit.tick_base);
    if (target_us <= pit.deadline_us) return;
    pit.deadline_us = target_us;
    wait_until_deadline();
    pit.lateness_us = 0;
    pit.tick_lag = pit_clock_raw() - target;
}

void start_emulated_time(int refresh_mhz) {
    if (refresh_mhz > 0) // display parameters not derived yet: keep the vga period
        pit.refresh_period_us = 1000000000 / int64_t(refresh_mhz);
    pit.resync_pending = true;
    pit.lateness_us = 0;
    pit.tick_lag = 0;
    pit.tick_base = 0;
    pit.tick_base = -pit_clock_get();
}
