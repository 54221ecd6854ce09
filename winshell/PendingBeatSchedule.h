/*
 * Derives the ticks of three panel timers from one steady beat. Call follow() after timers are
 * switched, because beat() advances only those it has marked as running.
 */
#pragma once

// Stand-in for the shared heartbeat schedule until it is on this branch.
#include "panel/Events.h"
#include "panel/Panel.h"

#include <array>

namespace panel {

class BeatSchedule {
  public:
    static constexpr int beatMs = 100;

    bool follow(const Panel& panel) {
        bool any = false;
        for (T& t : timers_) {
            const bool on = panel.isEnabled(t.id);
            // Only a change from off to on restarts the count; repeated calls keep the time
            // already gathered.
            if (on && !t.running) {
                t.since = 0;
            }
            t.running = on;
            any = any || on;
        }
        return any;
    }
    void beat(Panel& panel) {
        for (T& t : timers_) {
            // Asked again here because a tick dispatched earlier in this loop may have disabled
            // this timer.
            if (!t.running || !panel.isEnabled(t.id)) {
                continue;
            }
            t.since += beatMs;
            if (t.since >= entry(t.id).periodMs) {
                // The remainder carries over: a 250 ms period ticks at 300, keeps 50, and ticks
                // again at 500.
                t.since -= entry(t.id).periodMs;
                dispatch(panel, t.tick);
            }
        }
    }
    void stopAll() {
        for (T& t : timers_) {
            t.running = false;
        }
    }

  private:
    struct T {
        ElementId id;
        Event tick;
        bool running = false;
        int since = 0;
    };
    std::array<T, 3> timers_{{{names::FastTimer, Event::FastTimerTick},
                              {names::Timer1, Event::Timer1Tick},
                              {names::Timer2, Event::Timer2Tick}}};
};

} // namespace panel
