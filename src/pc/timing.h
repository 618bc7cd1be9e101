// Emulated PIT clock, refresh waits and the idle steps through which the game yields.
#pragma once
#include <cstdint>

extern int64_t refresh_period_us;
extern int64_t deadline_us;
extern int64_t lateness_us;
extern uint32_t tick_base;
extern uint32_t tick_lag;
extern bool resync_pending;
extern uint32_t last_present_ms;
extern uint32_t frame_mark;

uint32_t pit_clock_get();
void pit_clock_set(uint32_t v);
uint32_t pit_clock_raw();
uint32_t mark_read();
void mark_write(uint32_t v);

// The game's clock slots, installed by install_clock_slots according to compat_demomode (at
// program start: the PIT clock, as without demo mode). In demo mode the game's clock is the
// frame mark and the PIT clock moves to the otherwise unused slot pair.
extern uint32_t (*clock_get)();
extern void (*clock_set)(uint32_t);
extern uint32_t (*frame_mark_get)();
extern void (*frame_mark_set)(uint32_t);
void install_clock_slots(bool demomode);
// The game's clock (clock_get) and its setter (clock_set), for the game and the playfield.
inline uint32_t game_clock() { return clock_get(); }
inline void set_game_clock(uint32_t v) { clock_set(v); }

void wait_refresh(int16_t n);
void wait_ticks_since(uint32_t start, uint16_t count);
void busy_wait_step();
void wait_step();
// Presents when the screen is dirty or more than 99 ms passed since the last presentation.
bool present_if_needed();

// Starts emulated time at episode start: period from the refresh rate, resync pending, clock 0.
void start_emulated_time(int refresh_mhz);

// PIT ticks at host time t_us, and the host time at which the tick count reaches ticks.
uint32_t ticks_at_us(int64_t t_us);
int64_t us_at_ticks(uint32_t ticks);

// What the waits call to present the screen and to pump host events: present_frame and
// pump_events, unless a test puts its own observers here.
extern void (*timing_present)();
extern void (*timing_pump)();
