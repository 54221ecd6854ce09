#pragma once

#include "ElementTable.h"
#include "Events.h"
#include "Panel.h"

#include <array>
#include <numeric>

namespace panel {

// The panel's three timers driven by one heartbeat. Separate toolkit timers
// would not reliably fire in the same turn of the event loop, nor stay in
// phase; counted off one beat, the 100 ms timers tick together and the 200 ms
// one with every other of their ticks, for as long as the panel runs.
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

    // One beat: the tick of every running timer whose period has come round,
    // in the fixed order FastTimer, Timer1, Timer2.
    void beat(Panel& panel);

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
