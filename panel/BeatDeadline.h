#pragma once

#include <chrono>
#include <cstdint>

namespace panel {

// The deadlines of a heartbeat that beats on a fixed grid of a monotonic
// clock: the beats are due at origin + n * period, n = 1, 2, 3 ... Each wait
// is measured from now to the next grid point, never as one more period from
// the last wake-up, so a timer that wakes a little late never shifts the
// beats that follow it: the periods hold over any length of time.
//
// Times are durations since any fixed origin of the caller's monotonic clock.
class BeatDeadline {
  public:
    using Duration = std::chrono::nanoseconds;

    // What a wake-up found.
    struct Wake {
        // A beat is due now.
        bool beat = false;
        // Deadlines that passed while the wake-up was late, beyond the one it
        // delivers; they are dropped, not made up in a burst.
        std::int64_t skipped = 0;
    };

    // earlyTolerance: a wake-up this little before a deadline counts as on
    // time, since waitable timers round their due times to their own ticks.
    explicit BeatDeadline(Duration period, Duration earlyTolerance = Duration::zero());

    // Lays the grid from now: the first beat is due one period later.
    void start(Duration now);
    void stop();
    bool isRunning() const { return running_; }

    Duration period() const { return period_; }
    // The next beat's deadline; only while running.
    Duration next() const { return origin_ + period_ * nextIndex_; }
    // How long to wait from now for the next beat: zero once it is due.
    Duration remaining(Duration now) const;

    // A wake-up at now. When a beat is due, the deadline moves to the first
    // grid point after now. Nothing is due while stopped.
    Wake wake(Duration now);

  private:
    Duration period_;
    Duration earlyTolerance_;
    Duration origin_{};
    std::int64_t nextIndex_ = 1;
    bool running_ = false;
};

// How early a timer's wake-up may come and still count as on time, for the
// front ends that keep their heartbeat's deadlines themselves: waitable
// timers round their due times to their own ticks and can wake a fraction of
// a millisecond early, and a page's timer by the page's own clock, which
// browsers coarsen.
inline constexpr BeatDeadline::Duration wakeTolerance = std::chrono::microseconds(500);

// A reading of a counter that runs at frequency counts per second, as a
// duration; exact for any reading a 64-bit counter holds, where the plain
// count * 1e9 / frequency overflows within minutes at 10 MHz.
BeatDeadline::Duration countsToDuration(std::int64_t counts, std::int64_t frequency);

} // namespace panel
