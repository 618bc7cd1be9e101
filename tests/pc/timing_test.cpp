// The emulated clock and the waits, on the virtual host clock: exact deadlines, hidden lateness,
// resynchronisation after busy waits and the 100 ms presentation rule.
#include "cquarrions_gfx/ega.h"
#include "episode_data/binding.h"
#include "pc/host_clock.h"
#include "pc/timing.h"
#include "pc/timing_internal.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint32_t> presents; // host ms of each presentation
int pumps;

void record_present() {
    presents.push_back(host_ticks());
    ega_screen.screen_dirty = 0;
}
void record_pump() { ++pumps; }

// Whole PIT ticks at a host time in microseconds: 1193182 / 8192 per second.
uint32_t ticks_of(int64_t us) { return uint32_t(us * 1193182 / 8192000000); }

class Timing : public ::testing::Test {
protected:
    void SetUp() override {
        timing_reset();
        timing.timing_present = record_present;
        timing.timing_pump = record_pump;
        virtual_clock_install(1000);
        present_now();
        start_emulated_time(70086);
    }
    void TearDown() override {
        host_clock_reset();
        timing_reset(); // leaves no virtual-time deadline to the host clock
        ega_screen.screen_dirty = 0;
    }
    static int64_t now_us() { return int64_t(host_ticks()) * 1000; }
    // Presents once now, so that the 100 ms rule counts from the present moment, and forgets
    // the presentations and pumps so far.
    static void present_now() {
        ega_screen.screen_dirty = 1;
        present_if_needed();
        presents.clear();
        pumps = 0;
    }
    static const TimingInternals& pit() { return timing_internals(); }
};

TEST_F(Timing, StartSetsThePeriodAndTheClockToZero) {
    struct Case {
        int mhz;
        int64_t period;
    } cases[] = {{70086, 14268}, {59920, 16688}};
    for (const Case& c : cases) {
        virtual_clock_advance(12345);
        start_emulated_time(c.mhz);
        EXPECT_EQ(pit().refresh_period_us, c.period);
        EXPECT_TRUE(pit().resync_pending);
        EXPECT_EQ(pit_clock_get(), 0u);
        const int64_t t0 = now_us();
        virtual_clock_advance(1000); // one second is 145.65 ticks
        EXPECT_EQ(pit_clock_get(), ticks_of(t0 + 1000000) - ticks_of(t0));
    }
}

TEST_F(Timing, TwoRefreshWaitsEndOnConsecutiveGridPoints) {
    // 1 000 000 us lies 1240 us into the period that starts at 70 x 14268 = 998760.
    wait_refresh(1);
    EXPECT_EQ(pit().deadline_us, 1013028);
    EXPECT_EQ(host_ticks(), 1014u); // first whole ms at or after the deadline
    EXPECT_EQ(presents.size(), 1u); // the resynchronisation presents once
    wait_refresh(1);
    EXPECT_EQ(pit().deadline_us, 1013028 + 14268);
    EXPECT_EQ(host_ticks(), 1028u);
    // The clock reads the tick count of the deadline (147, 149) minus that of the start (145).
    EXPECT_EQ(pit_clock_get(), ticks_of(1027296) - ticks_of(1000000));
    EXPECT_EQ(pit_clock_get(), 4u);
}

TEST_F(Timing, LateWakeUpIsHiddenFromTheClockAndNotCarriedOver) {
    wait_refresh(1);
    virtual_clock_set_oversleep(5); // every sleep of 1 ms lasts 6 ms
    int late_across_a_tick = 0;
    for (int i = 0; i < 20; ++i) {
        const int64_t previous = pit().deadline_us;
        wait_refresh(1);
        EXPECT_EQ(pit().deadline_us, previous + 14268); // the next grid point, whatever the oversleep
        EXPECT_EQ(pit().lateness_us, now_us() - pit().deadline_us);
        EXPECT_EQ(pit_clock_get(), ticks_of(pit().deadline_us) - ticks_of(1000000));
        if (ticks_of(now_us()) != ticks_of(pit().deadline_us))
            ++late_across_a_tick; // the host clock alone would have read a later tick
    }
    EXPECT_GT(late_across_a_tick, 0);
}

TEST_F(Timing, RefreshWaitAfterABusyWaitRestartsFromThePresent) {
    wait_refresh(1);
    for (int i = 0; i < 50; ++i)
        busy_wait_step();
    EXPECT_TRUE(pit().resync_pending);
    EXPECT_EQ(host_ticks(), 1014u + 50);
    const size_t presented = presents.size();
    const int64_t start = now_us();
    wait_refresh(1);
    EXPECT_EQ(presents.size(), presented + 1); // presented although nothing was drawn
    EXPECT_FALSE(pit().resync_pending);
    EXPECT_EQ(pit().deadline_us, start - start % 14268 + 14268);
    EXPECT_LT(pit().deadline_us - start, 14268); // no catching up of the 50 ms
}

TEST_F(Timing, NonPositiveCountsKeepTheDeadline) {
    wait_refresh(1);
    const int64_t d = pit().deadline_us;
    virtual_clock_advance(3);
    wait_refresh(0);
    EXPECT_EQ(pit().deadline_us, d);
    EXPECT_EQ(pit().lateness_us, now_us() - d);
    wait_refresh(-4);
    EXPECT_EQ(pit().deadline_us, d);
}

TEST_F(Timing, TickWaitReturnsAtOnceWhenEnoughTicksPassed) {
    wait_refresh(1);
    const uint32_t start = pit_clock_get();
    virtual_clock_advance(49); // 7.1 ticks
    ASSERT_EQ(pit_clock_get() - start, 7u);
    const int64_t d = pit().deadline_us, late = pit().lateness_us;
    const uint32_t base = pit().tick_base, lag = pit().tick_lag, t = host_ticks();
    const int pumped = pumps;
    wait_ticks_since(start, 6);
    EXPECT_EQ(host_ticks(), t);
    EXPECT_EQ(pit().deadline_us, d);
    EXPECT_EQ(pit().lateness_us, late);
    EXPECT_EQ(pit().tick_base, base);
    EXPECT_EQ(pit().tick_lag, lag);
    EXPECT_EQ(pumps, pumped);
}

TEST_F(Timing, TickWaitEndsExactlyOnTheTargetTick) {
    struct Case {
        bool after_refresh; // a refresh wait left lateness behind; else a resync is pending
        uint32_t oversleep;
    } cases[] = {{true, 0}, {false, 0}, {true, 3}};
    for (const Case& c : cases) {
        start_emulated_time(70086);
        if (c.after_refresh) wait_refresh(1);
        virtual_clock_set_oversleep(c.oversleep);
        const uint32_t start = pit_clock_get();
        virtual_clock_advance(14); // two ticks
        ASSERT_EQ(pit_clock_get() - start, 2u);
        wait_ticks_since(start, 6);
        // The host time at which the raw clock reaches start + 6.
        const int64_t target_us = int64_t(start + 6 - pit().tick_base) * 8192000000 / 1193182;
        EXPECT_EQ(pit().deadline_us, target_us);
        EXPECT_GE(now_us(), target_us);
        EXPECT_LT(now_us(), target_us + 1000 + c.oversleep * 1000);
        EXPECT_EQ(pit_clock_get(), start + 6);
        EXPECT_FALSE(pit().resync_pending);
        virtual_clock_set_oversleep(0);
    }
}

TEST_F(Timing, ClockSetReadsTheValueAtOnce) {
    const uint32_t values[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFFF};
    for (uint32_t v : values) {
        virtual_clock_set_oversleep(2);
        wait_refresh(3); // leaves lateness and a deadline behind
        virtual_clock_advance(7);
        pit_clock_set(v);
        EXPECT_EQ(pit_clock_get(), v);
        const int64_t t0 = now_us() - pit().lateness_us;
        virtual_clock_advance(1000);
        EXPECT_EQ(pit_clock_get() - v, ticks_of(t0 + 1000000) - ticks_of(t0));
    }
}

TEST_F(Timing, RawClockIgnoresLatenessAndLag) {
    virtual_clock_set_oversleep(4);
    wait_refresh(1);
    ASSERT_GT(pit().lateness_us, 0);
    EXPECT_EQ(pit_clock_raw(), ticks_of(now_us()) + pit().tick_base);
    EXPECT_EQ(pit_clock_get(), ticks_of(now_us() - pit().lateness_us) + pit().tick_base - pit().tick_lag);
}

TEST_F(Timing, IdleStepsPresentOnlyWhenDirtyOrAfter100Ms) {
    struct Case {
        bool busy;
        uint8_t dirty;
        uint32_t since_present_ms;
        bool presents;
        uint32_t slept_ms;
    } cases[] = {
        {false, 0, 0, false, 1}, {false, 1, 0, true, 0}, {false, 0, 99, false, 1}, {false, 0, 100, true, 0},
        {true, 0, 0, false, 1},  {true, 1, 0, true, 1},  {true, 0, 100, true, 1},
    };
    for (const Case& c : cases) {
        wait_refresh(0); // no resynchronisation pending
        present_now();
        virtual_clock_advance(c.since_present_ms);
        ega_screen.screen_dirty = c.dirty;
        const uint32_t t = host_ticks();
        if (c.busy)
            busy_wait_step();
        else
            wait_step();
        EXPECT_EQ(presents.size(), c.presents ? 1u : 0u)
            << c.busy << " " << int(c.dirty) << " " << c.since_present_ms;
        EXPECT_EQ(host_ticks() - t, c.slept_ms);
        if (c.presents) {
            EXPECT_EQ(pit().last_present_ms, t);
        }
        EXPECT_EQ(pumps, c.busy ? 1 : 0);
        EXPECT_EQ(pit().resync_pending, c.busy);
    }
}

TEST_F(Timing, LongRefreshWaitPresentsEvery100Ms) {
    wait_refresh(300); // about 4.28 s
    ASSERT_GE(presents.size(), 42u);
    EXPECT_EQ(presents.front(), 1000u); // the resynchronisation
    for (size_t i = 1; i < presents.size(); ++i)
        EXPECT_EQ(presents[i] - presents[i - 1], 100u) << i;
    EXPECT_LT(host_ticks() - presents.back(), 100u);
    // Every pass of the wait pumps events: one per ms slept, plus the presenting passes.
    EXPECT_GE(pumps, int(host_ticks() - 1000));
}

// The game reads and sets its clock through the slots; demo mode swaps the pairs.
class ClockSlots : public ::testing::Test {
protected:
    void SetUp() override {
        timing_reset();
        virtual_clock_install(5000);
    }
    void TearDown() override {
        host_clock_reset();
        timing_reset();
    }
};

TEST_F(ClockSlots, NormalAndDemoMode) {
    install_clock_slots(false);
    EXPECT_EQ(timing.clock_get, &pit_clock_get);
    timing.clock_set(1000);
    EXPECT_EQ(pit_clock_get(), 1000u);
    EXPECT_EQ(timing.clock_get(), 1000u);
    timing.frame_mark_set(77);
    EXPECT_EQ(timing.frame_mark, 77u);
    EXPECT_EQ(timing.frame_mark_get(), 77u);
    EXPECT_EQ(pit_clock_get(), 1000u);

    // Demo mode: the game's clock is the stored frame mark; the PIT clock sits in the other pair.
    install_clock_slots(true);
    EXPECT_EQ(timing.clock_get, &mark_read);
    timing.clock_set(55);
    EXPECT_EQ(timing.frame_mark, 55u);
    EXPECT_EQ(timing.clock_get(), 55u);
    EXPECT_EQ(pit_clock_get(), 1000u);
    timing.frame_mark_set(2000);
    EXPECT_EQ(pit_clock_get(), 2000u);
    EXPECT_EQ(timing.frame_mark_get(), 2000u);
    EXPECT_EQ(timing.clock_get(), 55u);
}

} // namespace
