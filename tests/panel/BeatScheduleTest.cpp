#include "panel/BeatSchedule.h"
#include "panel/Handlers.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

Ticks ticksOf(const Panel& p) {
    return {p.text(txt1), p.text(txt2), p.isVisible(LED1)};
}

TEST(BeatSchedule, TimersTickInPhaseOffOneBeat) {
    static_assert(BeatSchedule::beatMs == 100);
    Panel p;
    BeatSchedule schedule;
    EXPECT_FALSE(schedule.follow(p));
    start(p);
    ASSERT_TRUE(schedule.follow(p));
    std::vector<Ticks> seen;
    for (int beat = 0; beat < 4; ++beat) {
        schedule.beat(p);
        seen.push_back(ticksOf(p));
    }
    // The 100 ms timers tick on every beat, the 200 ms one on every other.
    EXPECT_EQ(seen, (std::vector<Ticks>{
                        {"1", "0", true}, {"2", "1", false}, {"3", "1", true}, {"4", "2", false}}));
    EXPECT_EQ(schedule.period(FastTimer), 100);
    EXPECT_EQ(schedule.period(Timer1), 100);
    EXPECT_EQ(schedule.period(Timer2), 200);
    EXPECT_THROW(schedule.period(Command1), std::invalid_argument);
}

TEST(BeatSchedule, NothingTicksWhileIdleOrAfterStopAll) {
    Panel p;
    BeatSchedule schedule;
    schedule.follow(p);
    for (int beat = 0; beat < 10; ++beat) {
        schedule.beat(p);
    }
    EXPECT_EQ(ticksOf(p), (Ticks{"0", "0", false}));

    start(p);
    schedule.follow(p);
    schedule.stopAll();
    EXPECT_FALSE(schedule.anyRunning());
    schedule.beat(p);
    EXPECT_EQ(ticksOf(p), (Ticks{"0", "0", false}));
}

TEST(BeatSchedule, ATimerSwitchedOnCountsItsPeriodFromThen) {
    Panel p;
    BeatSchedule schedule;
    start(p);
    schedule.follow(p);
    schedule.beat(p); // Timer2 half way to its tick
    stop(p);
    EXPECT_FALSE(schedule.follow(p));
    EXPECT_FALSE(schedule.isRunning(Timer2));
    start(p);
    schedule.follow(p);
    schedule.beat(p);
    EXPECT_EQ(p.text(txt2), "0") << "the half period before Stop must not count";
    schedule.beat(p);
    EXPECT_EQ(p.text(txt2), "1");

    // Start while running keeps the phase: the timers were on already.
    start(p);
    schedule.follow(p);
    schedule.beat(p);
    schedule.beat(p);
    EXPECT_EQ(p.text(txt2), "2");
}

} // namespace
