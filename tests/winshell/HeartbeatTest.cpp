// The heartbeat on both of its timers: the high-resolution waitable timer of
// newer systems and the plain one with a raised timer resolution, which
// older systems run on (under Wine both exist, so the tests choose). Beats
// come on the grid of their deadlines, however long the work of each takes.
#include "Heartbeat.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

class HeartbeatTest : public testing::TestWithParam<Heartbeat::Timer> {
  protected:
    static steady_clock::duration sinceStart(steady_clock::time_point start) {
        return steady_clock::now() - start;
    }

    // Waits as the message loop does and hands each signal to the
    // heartbeat, until it has beaten count times or a wait finds nothing
    // within a second.
    void waitForBeats(std::size_t count) {
        while (beats_.size() < count &&
               WaitForSingleObject(heartbeat_.waitHandle(), 1000) == WAIT_OBJECT_0) {
            heartbeat_.signalled();
        }
    }

    static constexpr milliseconds period{20};
    steady_clock::time_point started_;
    std::vector<steady_clock::duration> beats_;
    Heartbeat heartbeat_{period, [this] { beats_.push_back(sinceStart(started_)); }, GetParam()};
};

TEST_P(HeartbeatTest, RunsOnTheTimerItWasBuiltFor) {
    // Wine has the high-resolution timer, as Windows 10 1803 and later do.
    EXPECT_EQ(heartbeat_.isHighResolution(), GetParam() == Heartbeat::Timer::Best);
    EXPECT_NE(heartbeat_.waitHandle(), nullptr);
}

// Beats come one period apart from the start, never before their time, and
// none comes while it is stopped.
TEST_P(HeartbeatTest, BeatsOnItsGridAndNotWhileStopped) {
    EXPECT_FALSE(heartbeat_.isRunning());
    started_ = steady_clock::now();
    heartbeat_.start();
    ASSERT_TRUE(heartbeat_.isRunning());
    waitForBeats(5);
    ASSERT_EQ(beats_.size(), 5u) << "the timer stopped signalling";
    for (std::size_t n = 0; n < beats_.size(); ++n) {
        // Early by at most the half millisecond a plain timer's rounding
        // allows.
        EXPECT_GE(beats_[n], (n + 1) * period - microseconds(500)) << "beat " << n + 1;
    }

    heartbeat_.stop();
    EXPECT_FALSE(heartbeat_.isRunning());
    // On a loaded machine the next deadline may have come before the stop:
    // its signal still waits, and seen late, after the stop, it makes no beat.
    if (WaitForSingleObject(heartbeat_.waitHandle(), 0) == WAIT_OBJECT_0) {
        heartbeat_.signalled();
    }
    heartbeat_.signalled();
    EXPECT_EQ(beats_.size(), 5u);
    // Nothing signals after that.
    EXPECT_EQ(WaitForSingleObject(heartbeat_.waitHandle(), 3 * period.count()), WAIT_TIMEOUT)
        << "the timer still signals after stop";

    // Started again, it counts from the new start.
    beats_.clear();
    started_ = steady_clock::now();
    heartbeat_.start();
    waitForBeats(2);
    ASSERT_EQ(beats_.size(), 2u);
    EXPECT_GE(beats_[0], period - microseconds(500));
}

// A wake-up long before the next deadline, as when the loop is woken by a
// signal the heartbeat did not set, makes no beat, and the timer stays set
// for that deadline. With a period of ten seconds, no real deadline passes
// between the steps.
TEST_P(HeartbeatTest, AWakeUpBeforeTheDeadlineMakesNoBeat) {
    int beaten = 0;
    const auto count = [&beaten] { ++beaten; };
    Heartbeat heartbeat(10s, count, GetParam());
    heartbeat.start();
    heartbeat.signalled();
    heartbeat.signalled();
    EXPECT_EQ(beaten, 0);
    EXPECT_TRUE(heartbeat.isRunning());
    EXPECT_EQ(WaitForSingleObject(heartbeat.waitHandle(), 0), WAIT_TIMEOUT)
        << "the timer is set for a time long past";
    heartbeat.stop();
}

// The heartbeat's timer goes with it: no handle is left open behind it.
TEST_P(HeartbeatTest, ClosesItsTimerWhenItGoes) {
    HANDLE timer = nullptr;
    DWORD flags = 0;
    {
        Heartbeat heartbeat(
            10s, [] {}, GetParam());
        timer = heartbeat.waitHandle();
        ASSERT_TRUE(GetHandleInformation(timer, &flags));
    }
    EXPECT_FALSE(GetHandleInformation(timer, &flags)) << "the timer's handle is still open";
}

// The timer is set for the deadline itself, so the program wakes about once
// per beat, not many times on the way to it. A plain timer may wake a little
// early and once more; a loaded machine wakes it late, never more often.
TEST_P(HeartbeatTest, WakesAboutOncePerBeat) {
    heartbeat_.start();
    int wakes = 0;
    while (beats_.size() < 5 &&
           WaitForSingleObject(heartbeat_.waitHandle(), 1000) == WAIT_OBJECT_0) {
        ++wakes;
        heartbeat_.signalled();
    }
    heartbeat_.stop();
    ASSERT_EQ(beats_.size(), 5u) << "the timer stopped signalling";
    EXPECT_LE(wakes, 10) << wakes << " wake-ups for five beats";
}

// A plain timer holds the 1 ms resolution only while it runs, and gives it
// back once however often it is stopped; a high-resolution one never asks.
TEST_P(HeartbeatTest, RaisesTheTimerResolutionOnlyOnThePlainTimerWhileRunning) {
    const bool plain = GetParam() == Heartbeat::Timer::Plain;
    EXPECT_FALSE(heartbeat_.raisesResolution());
    heartbeat_.start();
    heartbeat_.start();
    EXPECT_EQ(heartbeat_.raisesResolution(), plain);
    heartbeat_.stop();
    EXPECT_FALSE(heartbeat_.raisesResolution());
    heartbeat_.stop();
    EXPECT_FALSE(heartbeat_.raisesResolution());
}

// A beat whose work takes 40 ms: the wait that follows is shortened by it,
// so each beat's timer is due at the next grid point, at most one period
// after the beat began. Were the wait a whole period from the end of the
// beat's work, it would be due 40 ms later than that. Each wait gives the
// timer until 20 ms past the bound: the system handles the timer's due time
// and the wait's end in the order of their times, so a late wake-up of this
// test, however late, never turns a timer that was due in time into a
// timeout. It checks when the beats are due, not how fast anything runs.
TEST_P(HeartbeatTest, TheTimeABeatTakesDoesNotAddToTheWait) {
    constexpr milliseconds beatPeriod{100};
    constexpr milliseconds work{40};
    constexpr milliseconds grace{20};
    int beaten = 0;
    steady_clock::time_point beganLast;
    Heartbeat heartbeat(
        beatPeriod,
        [&] {
            beganLast = steady_clock::now();
            ++beaten;
            Sleep(static_cast<DWORD>(work.count()));
        },
        GetParam());
    heartbeat.start();
    // Taken after the start, so the first deadline lies at most a period
    // after it, as each later one lies after the beat before it began.
    beganLast = steady_clock::now();
    while (beaten < 10) {
        const auto dueBy = beganLast + beatPeriod;
        const auto left = duration_cast<milliseconds>(dueBy - steady_clock::now()) + grace;
        const DWORD wait = static_cast<DWORD>(std::max(left, grace).count());
        ASSERT_EQ(WaitForSingleObject(heartbeat.waitHandle(), wait), WAIT_OBJECT_0)
            << "after beat " << beaten << " the timer was not due within a period of the beat's"
            << " start: the beat's work was added to the wait";
        heartbeat.signalled();
    }
    heartbeat.stop();
}

// Start pressed again while it runs (as Alt+S does, or Start clicked twice)
// keeps the grid of the first Start: pressed three times a beat, the beats
// still come one period apart from that first Start. Were each press to lay
// the grid afresh, no beat would ever come while the presses go on. Start is
// pressed after every wait, so however late the machine wakes the test, no
// two beats pass without a press between them.
TEST_P(HeartbeatTest, StartWhileRunningKeepsTheGridOfTheFirstStart) {
    int beaten = 0;
    steady_clock::duration tenth{};
    const steady_clock::time_point started = steady_clock::now();
    Heartbeat heartbeat(
        100ms,
        [&] {
            if (++beaten == 10) {
                tenth = steady_clock::now() - started;
            }
        },
        GetParam());
    heartbeat.start();
    int presses = 0;
    while (beaten < 10 && steady_clock::now() - started < 5s) {
        if (WaitForSingleObject(heartbeat.waitHandle(), 30) == WAIT_OBJECT_0) {
            heartbeat.signalled();
        }
        heartbeat.start();
        ++presses;
    }
    heartbeat.stop();
    ASSERT_EQ(beaten, 10) << "only " << beaten << " beats in five seconds, with Start pressed "
                          << presses << " times meanwhile";
    EXPECT_GE(tenth, 1s - microseconds(500)) << "the tenth beat came before its deadline";
}

INSTANTIATE_TEST_SUITE_P(Timers, HeartbeatTest,
                         testing::Values(Heartbeat::Timer::Best, Heartbeat::Timer::Plain),
                         [](const testing::TestParamInfo<Heartbeat::Timer>& info) {
                             return info.param == Heartbeat::Timer::Best ? "HighResolution"
                                                                         : "Plain";
                         });

} // namespace
