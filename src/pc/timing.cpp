// The emulated PIT clock (1193182 / 8192 ticks per second) and the waits through which the game
// yields to the host. Deadlines lie on an exact grid of emulated time, so a host that wakes late
// never makes the game drift: the lateness is hidden from the game clock instead of accumulated.
#include "pc/timing.h"
#include "cquarrions_gfx/ega.h"
#include "cquarrions_gfx/video.h"
#include "pc/host_clock.h"
#include "pc/input.h"

int64_t refresh_period_us = 14268;
int64_t deadline_us;
int64_t lateness_us;
uint32_t tick_base;
uint32_t tick_lag;
bool resync_pending = true;
uint32_t last_present_ms;
uint32_t frame_mark;

void (*timing_present)() = present_frame;
void (*timing_pump)() = pump_events;

namespace {

constexpr int64_t pit_hz_times_8192 = 1193182; // PIT input clock; one interrupt per 8192 counts
constexpr int64_t us_times_8192 = 8192000000;  // 8192 x one million

int64_t now_us() { return int64_t(host_ticks()) * 1000; }

void present_now(uint32_t now_ms) {
    timing_present();
    last_present_ms = now_ms;
}

// Restarts the deadline from the present moment after time spent outside the timed waits.
void resynchronise() {
    resync_pending = false;
    present_now(host_ticks());
    lateness_us = 0;
    deadline_us = now_us();
}

void wait_until_deadline() {
    timing_pump();
    while (now_us() < deadline_us) {
        wait_step();
        timing_pump();
    }
}

} // namespace

uint32_t ticks_at_us(int64_t t_us) { return uint32_t(t_us * pit_hz_times_8192 / us_times_8192); }

int64_t us_at_ticks(uint32_t ticks) {
    // The product of a full 32-bit count and 8192000000 needs more than 63 bits.
    return int64_t(__int128(ticks) * us_times_8192 / pit_hz_times_8192);
}

uint32_t pit_clock_get() { return ticks_at_us(now_us() - lateness_us) + tick_base - tick_lag; }

void pit_clock_set(uint32_t v) { tick_base += v - pit_clock_get(); }

uint32_t pit_clock_raw() { return ticks_at_us(now_us()) + tick_base; }

uint32_t mark_read() { return frame_mark; }

void mark_write(uint32_t v) { frame_mark = v; }

uint32_t (*clock_get)() = pit_clock_get;
void (*clock_set)(uint32_t) = pit_clock_set;
uint32_t (*frame_mark_get)() = mark_read;
void (*frame_mark_set)(uint32_t) = mark_write;

void install_clock_slots(bool demomode) {
    clock_get = demomode ? mark_read : pit_clock_get;
    clock_set = demomode ? mark_write : pit_clock_set;
    frame_mark_get = demomode ? pit_clock_get : mark_read;
    frame_mark_set = demomode ? pit_clock_set : mark_write;
}

bool present_if_needed() {
    uint32_t now_ms = host_ticks();
    if (!screen_dirty && uint32_t(now_ms - last_present_ms) <= 99) return false;
    present_now(now_ms);
    return true;
}

void wait_step() {
    if (!present_if_needed()) host_delay(1);
}

void busy_wait_step() {
    present_if_needed();
    host_delay(1);
    timing_pump();
    resync_pending = true;
}

void wait_refresh(int16_t n) {
    if (resync_pending) resynchronise();
    if (n > 0) deadline_us = deadline_us - deadline_us % refresh_period_us + int64_t(n) * refresh_period_us;
    wait_until_deadline();
    tick_lag = 0;
    lateness_us = now_us() - deadline_us;
}

void wait_ticks_since(uint32_t start, uint16_t count) {
    if (((pit_clock_get() - start) & 0xFFFF) >= count) return;
    if (resync_pending) {
        resynchronise();
        tick_lag = 0;
    }
    uint32_t target = start + count;
    int64_t target_us = us_at_ticks(target - tick_base);
    if (target_us <= deadline_us) return;
    deadline_us = target_us;
    wait_until_deadline();
    lateness_us = 0;
    tick_lag = pit_clock_raw() - target;
}

void start_emulated_time(int refresh_mhz) {
    if (refresh_mhz > 0) // display parameters not derived yet: keep the vga period
        refresh_period_us = 1000000000 / int64_t(refresh_mhz);
    resync_pending = true;
    lateness_us = 0;
    tick_lag = 0;
    tick_base = 0;
    tick_base = -pit_clock_get();
}
