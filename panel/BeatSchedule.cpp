/*
 * Counts three timers off one heartbeat. After an event, follow copies the panel's enabled states;
 * beat then advances the running timers and returns the ticks now due, without delivering them.
 */
#include "BeatSchedule.h"

namespace panel {

using namespace names;

BeatSchedule::BeatSchedule()
    : timers_{{{FastTimer, Event::FastTimerTick, entry(FastTimer).periodMs},
               {Timer1, Event::Timer1Tick, entry(Timer1).periodMs},
               {Timer2, Event::Timer2Tick, entry(Timer2).periodMs}}} {}

bool BeatSchedule::follow(const Panel& panel) {
    for (Timer& t : timers_) {
        const bool enabled = panel.isEnabled(t.id);
        // Only a timer just switched on restarts its count; one already running keeps its phase.
        if (enabled && !t.running) {
            t.sinceTickMs = 0;
        }
        t.running = enabled;
    }
    return anyRunning();
}

DueTicks BeatSchedule::beat() {
    DueTicks due;
    for (Timer& t : timers_) {
        if (!t.running) {
            continue;
        }
        t.sinceTickMs += beatMs;
        if (t.sinceTickMs >= t.periodMs) {
            // With 100 ms beats, a 200 ms timer counts 100, then 200, ticks and returns to 0.
            t.sinceTickMs -= t.periodMs;
            due.add({t.id, t.tick});
        }
    }
    return due;
}

void BeatSchedule::stopAll() {
    for (Timer& t : timers_) {
        t.running = false;
    }
}

bool BeatSchedule::anyRunning() const {
    for (const Timer& t : timers_) {
        if (t.running) {
            return true;
        }
    }
    return false;
}

} // namespace panel
