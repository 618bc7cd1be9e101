// Emulated PIT clock, refresh waits and the idle steps through which the game yields.
#pragma once
#include <cstdint>

uint32_t pit_clock_get();
void pit_clock_set(uint32_t v);
uint32_t pit_clock_raw();
uint32_t mark_read();
void mark_write(uint32_t v);

// What other modules read and set of the timing module. The clock itself (deadlines, lateness,
// tick base and lag, the pending resynchronisation, the last presentation) is the module's own.
struct TimingState {
    // The game-clock value at the start of the last playfield frame (the playfield's pacing).
    uint32_t frame_mark = 0;
    // The game's clock slots, installed by install_clock_slots according to compat_demomode (at
    // program start: the PIT clock, as without demo mode). In demo mode the game's clock is the
    // frame mark and the PIT clock moves to the otherwise unused slot pair.
    uint32_t (*clock_get)() = pit_clock_get;
    void (*clock_set)(uint32_t) = pit_clock_set;
    uint32_t (*frame_mark_get)() = mark_read;
    void (*frame_mark_set)(uint32_t) = mark_write;
    // What the waits call to present the screen and to pump host events; null calls
    // present_frame and pump_events. Tests put their own observers here.
    void (*timing_present)() = nullptr;
    void (*timing_pump)() = nullptr;
};
extern TimingState timing;

// Puts the timing module back as at program start (clock slots, observers, clock state).
void timing_reset();

void install_clock_slots(bool demomode);
// The game's clock (clock_get) and its setter (clock_set), for the game and the playfield.
inline uint32_t game_clock() { return timing.clock_get(); }
inline void set_game_clock(uint32_t v) { timing.clock_set(v); }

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
