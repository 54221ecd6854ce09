#pragma once

#include "BeatSchedule.h"
#include "DirtyBoxes.h"
#include "ElementTable.h"
#include "Events.h"
#include "Panel.h"

#include <optional>

namespace panel {

// What a window must do after an event or a beat: draw these logical boxes
// again, keep its heartbeat running or stop it, and give a button the
// keyboard focus if one is named.
struct Frame {
    BoxList boxes;
    bool heartbeat = false;
    std::optional<ElementId> focus;
};

// The panel as one window runs it: its state and its timers' heartbeat. A
// front end turns its toolkit's clicks and heartbeat wake-ups into deliver()
// and beat(), and carries out the frame each returns; it never changes the
// panel itself.
class Session {
  public:
    static constexpr int beatMs = BeatSchedule::beatMs;

    // Runs the handler wired to the event.
    Frame deliver(Event event);
    // One beat of the heartbeat: the ticks that are due, in their fixed order.
    Frame beat();
    // Stops every timer, as the window closes. After that nothing changes:
    // a click or a wake-up the toolkit still delivers finds the panel as it
    // was and starts no timer again.
    void close();
    bool isClosed() const { return closed_; }

    const Panel& panel() const { return panel_; }
    // A timer as the session runs it: its period, and whether it ticks now.
    int timerPeriod(ElementId timer) const { return schedule_.period(timer); }
    bool isTimerRunning(ElementId timer) const { return schedule_.isRunning(timer); }

  private:
    // What the last step changed, and the timers made to follow it.
    Frame takeFrame();

    Panel panel_;
    BeatSchedule schedule_;
    bool closed_ = false;
};

} // namespace panel
