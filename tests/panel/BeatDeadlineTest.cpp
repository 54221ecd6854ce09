// The heartbeat's deadlines: beats on a fixed grid of a monotonic clock,
// whatever the timer's wake-ups do.
#include "panel/BeatDeadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using panel::BeatDeadline;
using Duration = BeatDeadline::Duration;

// An arbitrary origin of the clock, far from zero.
constexpr Duration t0 = 12345s + 678us;

TEST(BeatDeadline, WakingOnTimeBeatsOnTheGrid) {
    BeatDeadline d(100ms);
    d.start(t0);
    EXPECT_EQ(d.remaining(t0), 100ms);
    for (int n = 1; n <= 5; ++n) {
        const Duration due = t0 + n * 100ms;
        EXPECT_EQ(d.next(), due);
        const BeatDeadline::Wake w = d.wake(due);
        EXPECT_TRUE(w.beat) << "beat " << n;
        EXPECT_EQ(w.skipped, 0);
        EXPECT_EQ(d.remaining(due), 100ms);
    }
}

// With the front ends' own tolerance: half a millisecond early is on time.
TEST(BeatDeadline, AnEarlyWakeUpWaitsForTheRest) {
    BeatDeadline d(100ms, panel::wakeTolerance);
    d.start(t0);
    // Beyond the tolerance: no beat, and the same deadline.
    EXPECT_FALSE(d.wake(t0 + 90ms).beat);
    EXPECT_EQ(d.next(), t0 + 100ms);
    EXPECT_EQ(d.remaining(t0 + 90ms), 10ms);
    // One microsecond beyond it.
    EXPECT_FALSE(d.wake(t0 + 99'499us).beat);
    EXPECT_EQ(d.remaining(t0 + 99'499us), 501us);
    // Exactly the tolerance early is on time already.
    EXPECT_EQ(d.remaining(t0 + 99'500us), Duration::zero());
    // Within it: the beat of that deadline, and the next grid point after it.
    EXPECT_TRUE(d.wake(t0 + 99'700us).beat);
    EXPECT_EQ(d.next(), t0 + 200ms);
}

struct Late {
    Duration by;
    std::int64_t skipped;
    Duration earlyTolerance = Duration::zero();
};

void PrintTo(const Late& late, std::ostream* os) {
    *os << "late by " << late.by.count() << " ns, tolerance " << late.earlyTolerance.count()
        << " ns";
}

class BeatDeadlineLate : public testing::TestWithParam<Late> {};

// A late wake-up delivers one beat, drops the deadlines it slept through and
// leaves the grid where it was: the next deadline is the first grid point
// after the wake-up, not a period after it. A wake-up within the tolerance of
// a later grid point stands for that point, which it must not leave due.
TEST_P(BeatDeadlineLate, DeliversOneBeatAndKeepsTheGrid) {
    const Late late = GetParam();
    BeatDeadline d(100ms, late.earlyTolerance);
    d.start(t0);
    const Duration now = t0 + 100ms + late.by;
    const BeatDeadline::Wake w = d.wake(now);
    EXPECT_TRUE(w.beat);
    EXPECT_EQ(w.skipped, late.skipped);
    EXPECT_GT(d.next(), now);
    EXPECT_LE(d.next() - now, 100ms + late.earlyTolerance);
    EXPECT_EQ((d.next() - t0) % 100ms, Duration::zero());
    EXPECT_FALSE(d.wake(now).beat) << "a second wake-up at the same time beats again";
}

INSTANTIATE_TEST_SUITE_P(Lateness, BeatDeadlineLate,
                         testing::Values(Late{1ms, 0}, Late{15600us, 0}, Late{99ms, 0},
                                         Late{100ms, 1}, Late{250ms, 2}, Late{10s, 100},
                                         // Within the tolerance of the next grid point.
                                         Late{99'700us, 1, 500us}, Late{199'600us, 2, 500us},
                                         // Just outside it: the next point is still ahead.
                                         Late{99'400us, 0, 500us}));

// A minute of wake-ups that each come up to a tick of Windows' default timer
// resolution late: six hundred beats, and the last one still on the grid.
TEST(BeatDeadline, HoldsItsPeriodOverAMinuteOfLateWakeUps) {
    BeatDeadline d(100ms, 500us);
    d.start(t0);
    std::uint32_t seed = 1;
    Duration now = t0;
    int beats = 0;
    while (now < t0 + 60s) {
        seed = seed * 1664525u + 1013904223u;
        const Duration lateBy = Duration((seed >> 8) % 15'600'000);
        now += d.remaining(now) + lateBy;
        const BeatDeadline::Wake w = d.wake(now);
        ASSERT_TRUE(w.beat);
        ASSERT_EQ(w.skipped, 0);
        ++beats;
    }
    EXPECT_EQ(beats, 600);
    EXPECT_EQ(d.next(), t0 + 601 * 100ms);
}

TEST(BeatDeadline, NothingIsDueWhileStoppedAndARestartLaysANewGrid) {
    BeatDeadline d(100ms);
    d.start(t0);
    d.stop();
    EXPECT_FALSE(d.isRunning());
    EXPECT_FALSE(d.wake(t0 + 1s).beat);
    d.start(t0 + 1s + 30ms);
    EXPECT_EQ(d.next(), t0 + 1s + 130ms);
    EXPECT_FALSE(d.wake(t0 + 1s + 100ms).beat);
    EXPECT_TRUE(d.wake(t0 + 1s + 130ms).beat);
}

TEST(BeatDeadline, RejectsAPeriodOrToleranceThatCannotWork) {
    EXPECT_THROW(BeatDeadline(0ms), std::invalid_argument);
    EXPECT_THROW(BeatDeadline(-5ms), std::invalid_argument);
    EXPECT_THROW(BeatDeadline(100ms, 100ms), std::invalid_argument);
    EXPECT_THROW(BeatDeadline(100ms, -1ms), std::invalid_argument);
}

struct Reading {
    std::int64_t counts;
    std::int64_t frequency;
    Duration expected;
};

class CountsToDuration : public testing::TestWithParam<Reading> {};

TEST_P(CountsToDuration, IsExactForAnyReading) {
    const Reading r = GetParam();
    EXPECT_EQ(panel::countsToDuration(r.counts, r.frequency).count(), r.expected.count());
}

constexpr std::int64_t tenMHz = 10'000'000;
constexpr std::int64_t thirtyYears = std::int64_t{30} * 365 * 86400;

INSTANTIATE_TEST_SUITE_P(
    Readings, CountsToDuration,
    testing::Values(Reading{0, tenMHz, 0ns}, Reading{tenMHz, tenMHz, 1s},
                    Reading{tenMHz + 1, tenMHz, 1s + 100ns},
                    // Past the point where counts * 1e9 leaves 64 bits (15 min).
                    Reading{tenMHz * 3600 + 7, tenMHz, 3600s + 700ns},
                    Reading{tenMHz * thirtyYears + 1'234'567, tenMHz,
                            std::chrono::seconds(thirtyYears) + 123'456'700ns},
                    // An odd frequency: the fraction rounds down.
                    Reading{3'579'545LL * 1000 + 1, 3'579'545, 1000s + 279ns}));

TEST(CountsToDurationFrequency, MustBePositive) {
    EXPECT_THROW(panel::countsToDuration(5, 0), std::invalid_argument);
}

} // namespace
