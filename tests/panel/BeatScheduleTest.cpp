#include "panel/BeatSchedule.h"
#include "panel/Events.h"
#include "panel/Handlers.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace panel;
using namespace panel::names;

// The events a beat found due, in their order.
std::vector<Event> ticksOf(const DueTicks& due) {
    std::vector<Event> ticks;
    for (const DueTick& t : due) {
        EXPECT_EQ(t.tick, t.timer == FastTimer ? Event::FastTimerTick
                          : t.timer == Timer1  ? Event::Timer1Tick
                                               : Event::Timer2Tick)
            << t.timer;
        ticks.push_back(t.tick);
    }
    return ticks;
}

std::vector<Event> beat(BeatSchedule& schedule) {
    return ticksOf(schedule.beat());
}

// The beat is the longest interval that every period is a whole number of.
TEST(BeatSchedule, EveryPeriodIsAWholeNumberOfTheLongestBeat) {
    static_assert(BeatSchedule::beatMs > 0);
    int shortest = entry(FastTimer).periodMs;
    for (ElementId t : {FastTimer, Timer1, Timer2}) {
        EXPECT_EQ(entry(t).periodMs % BeatSchedule::beatMs, 0) << t;
        shortest = std::min(shortest, entry(t).periodMs);
    }
    for (int longer = BeatSchedule::beatMs + 1; longer <= shortest; ++longer) {
        bool divides = true;
        for (ElementId t : {FastTimer, Timer1, Timer2}) {
            divides = divides && entry(t).periodMs % longer == 0;
        }
        EXPECT_FALSE(divides) << "a beat of " << longer << " ms would do";
    }
}

// Counted off one beat, each timer is due when its period has come round
// since Start, and all that are due come in the same beat, in their fixed
// order.
TEST(BeatSchedule, TimersTickInPhaseOffOneBeat) {
    Panel p;
    BeatSchedule schedule;
    EXPECT_FALSE(schedule.follow(p));
    start(p);
    ASSERT_TRUE(schedule.follow(p));
    const int longest =
        std::max({entry(FastTimer).periodMs, entry(Timer1).periodMs, entry(Timer2).periodMs});
    // Long enough for every timer to tick more than once.
    const int beats = 12 * longest / BeatSchedule::beatMs;
    for (int n = 1; n <= beats; ++n) {
        const int elapsed = n * BeatSchedule::beatMs;
        std::vector<Event> expected;
        for (const auto& [timer, tick] :
             {std::pair{FastTimer, Event::FastTimerTick}, std::pair{Timer1, Event::Timer1Tick},
              std::pair{Timer2, Event::Timer2Tick}}) {
            if (elapsed % entry(timer).periodMs == 0) {
                expected.push_back(tick);
            }
        }
        ASSERT_EQ(beat(schedule), expected) << "beat " << n << ", " << elapsed << " ms";
    }
}

TEST(BeatSchedule, NothingTicksWhileIdleOrAfterStopAll) {
    Panel p;
    BeatSchedule schedule;
    schedule.follow(p);
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(beat(schedule), std::vector<Event>{}) << "beat " << n;
    }

    start(p);
    schedule.follow(p);
    schedule.stopAll();
    EXPECT_FALSE(schedule.anyRunning());
    EXPECT_EQ(beat(schedule), std::vector<Event>{});
}

TEST(BeatSchedule, ATimerSwitchedOnCountsItsPeriodFromThen) {
    const int period = entry(Timer2).periodMs / BeatSchedule::beatMs; // in beats
    int timer2Ticks = 0;
    const auto beats = [&timer2Ticks](BeatSchedule& schedule, int n) {
        for (int i = 0; i < n; ++i) {
            for (const Event e : beat(schedule)) {
                timer2Ticks += e == Event::Timer2Tick ? 1 : 0;
            }
        }
    };
    Panel p;
    BeatSchedule schedule;
    start(p);
    schedule.follow(p);
    beats(schedule, period - 1); // Timer2 one beat short of its tick
    stop(p);
    EXPECT_FALSE(schedule.follow(p));
    start(p);
    schedule.follow(p);
    beats(schedule, period - 1);
    EXPECT_EQ(timer2Ticks, 0) << "the part of a period before Stop must not count";
    beats(schedule, 1);
    EXPECT_EQ(timer2Ticks, 1);

    // Start while running keeps the phase: the timers were on already.
    start(p);
    schedule.follow(p);
    beats(schedule, period);
    EXPECT_EQ(timer2Ticks, 2);
}

} // namespace
