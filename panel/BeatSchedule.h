#pragma once

#include "ElementTable.h"
#include "Events.h"
#include "Panel.h"

#include <array>
#include <cstddef>
#include <numeric>

namespace panel {

// A tick that has come due: the timer's and the event it delivers.
struct DueTick {
    ElementId timer;
    Event tick;
};

// The ticks one beat brings, in the order they are delivered: at most one
// for each timer.
class DueTicks {
  public:
    void add(DueTick tick) { ticks_[count_++] = tick; }
    const DueTick* begin() const { return ticks_.data(); }
    const DueTick* end() const { return ticks_.data() + count_; }
    std::size_t size() const { return count_; }

  private:
    std::array<DueTick, 3> ticks_{};
    std::size_t count_ = 0;
};

// The panel's three timers counted off one heartbeat. Separate toolkit timers
// would not reliably fire in the same turn of the event loop, nor stay in
// phase; counted off one beat, the 100 ms timers tick together and the 200 ms
// one with every other of their ticks, for as long as the panel runs. The
// schedule only says which ticks are due; the session delivers them.
class BeatSchedule {
  public:
    // The greatest common divisor of the timers' periods, so that every
    // period is a whole number of beats.
    static constexpr int beatMs =
        std::gcd(std::gcd(entry(names::FastTimer).periodMs, entry(names::Timer1).periodMs),
                 entry(names::Timer2).periodMs);
    static_assert(beatMs > 0);

    BeatSchedule();

    // Makes the timers follow the panel's enabled states after an event: a
    // timer switched on counts its period from now. Returns whether any timer
    // runs, that is whether the heartbeat must beat; while none does, nothing
    // needs to wake the program at all.
    bool follow(const Panel& panel);

    // One beat counted off every running timer: the ticks of those whose
    // period has come round, in the fixed order FastTimer, Timer1, Timer2.
    DueTicks beat();

    // Stops every timer, as when the window closes: no tick after that.
    void stopAll();

    bool anyRunning() const;

  private:
    struct Timer {
        ElementId id;
        Event tick;
        int periodMs = 0;
        bool running = false;
        int sinceTickMs = 0;
    };

    // In the order their ticks are delivered within one beat.
    std::array<Timer, 3> timers_;
};

} // namespace panel
