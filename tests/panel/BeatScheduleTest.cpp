#include "panel/BeatSchedule.h"
#include "panel/Events.h"
#include "panel/Handlers.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

namespace {

using namespace panel;
using namespace panel::names;

// The counters and the first green lamp after each beat tell which timers
// ticked: txt1 counts Timer1's ticks, txt2 Timer2's, LED1 flips with FastTimer.
struct Ticks {
    std::string txt1;
    std::string txt2;
    bool led1 = false;

    friend bool operator==(const Ticks&, const Ticks&) = default;
};

void PrintTo(const Ticks& t, std::ostream* os) {
    *os << "{txt1 " << t.txt1 << ", txt2 " << t.txt2 << ", LED1 " << (t.led1 ? "lit" : "dark")
        << "}";
}

Ticks ticksOf(const Panel& p) {
    return {p.text(txt1), p.text(txt2), p.isVisible(LED1)};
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

// Counted off one beat, each timer ticks when its period has come round since
// Start, and all that are due tick in the same beat: the panel after every
// beat is the panel that got exactly those ticks.
TEST(BeatSchedule, TimersTickInPhaseOffOneBeat) {
    Panel p;
    BeatSchedule schedule;
    EXPECT_FALSE(schedule.follow(p));
    start(p);
    ASSERT_TRUE(schedule.follow(p));
    Panel expected = p;
    const int longest =
        std::max({entry(FastTimer).periodMs, entry(Timer1).periodMs, entry(Timer2).periodMs});
    // Long enough for every timer to tick more than once, and for the
    // counters to come round.
    const int beats = 12 * longest / BeatSchedule::beatMs;
    for (int beat = 1; beat <= beats; ++beat) {
        schedule.beat(p);
        const int elapsed = beat * BeatSchedule::beatMs;
        for (const auto& [timer, tick] :
             {std::pair{FastTimer, Event::FastTimerTick}, std::pair{Timer1, Event::Timer1Tick},
              std::pair{Timer2, Event::Timer2Tick}}) {
            if (elapsed % entry(timer).periodMs == 0) {
                dispatch(expected, tick);
            }
        }
        ASSERT_EQ(ticksOf(p), ticksOf(expected)) << "beat " << beat << ", " << elapsed << " ms";
        ASSERT_EQ(p.isVisible(LED2), expected.isVisible(LED2)) << "beat " << beat;
    }
}

TEST(BeatSchedule, NothingTicksWhileIdleOrAfterStopAll) {
    Panel p;
    BeatSchedule schedule;
    schedule.follow(p);
    for (int beat = 0; beat < 10; ++beat) {
        schedule.beat(p);
    }
    EXPECT_EQ(ticksOf(p), ticksOf(Panel{}));

    start(p);
    schedule.follow(p);
    schedule.stopAll();
    EXPECT_FALSE(schedule.anyRunning());
    const Ticks started = ticksOf(p);
    schedule.beat(p);
    EXPECT_EQ(ticksOf(p), started);
}

TEST(BeatSchedule, ATimerSwitchedOnCountsItsPeriodFromThen) {
    const int period = entry(Timer2).periodMs / BeatSchedule::beatMs; // in beats
    const auto beats = [](BeatSchedule& schedule, Panel& p, int n) {
        for (int i = 0; i < n; ++i) {
            schedule.beat(p);
        }
    };
    // The bottom row's counter after n of its ticks, as the chaser leaves it.
    const auto afterTicks = [](int n) {
        Panel counted;
        start(counted);
        for (int i = 0; i < n; ++i) {
            dispatch(counted, Event::Timer2Tick);
        }
        return counted.text(txt2);
    };
    Panel p;
    BeatSchedule schedule;
    start(p);
    schedule.follow(p);
    beats(schedule, p, period - 1); // Timer2 one beat short of its tick
    stop(p);
    EXPECT_FALSE(schedule.follow(p));
    start(p);
    schedule.follow(p);
    beats(schedule, p, period - 1);
    EXPECT_EQ(p.text(txt2), afterTicks(0)) << "the part of a period before Stop must not count";
    schedule.beat(p);
    EXPECT_EQ(p.text(txt2), afterTicks(1));

    // Start while running keeps the phase: the timers were on already.
    start(p);
    schedule.follow(p);
    beats(schedule, p, period);
    EXPECT_EQ(p.text(txt2), afterTicks(2));
}

} // namespace
