#pragma once

#include "BeatSchedule.h"
#include "DirtyBoxes.h"
#include "ElementTable.h"
#include "Events.h"
#include "Panel.h"
#include "SpokenLook.h"

#include <optional>

namespace panel {

// What a window must do after an event or a beat: draw these logical boxes
// again, keep its heartbeat running or stop it, give a button the keyboard
// focus if one is named, and tell assistive programs of the panel's new look
// if it has one (only Start and Stop change it, never a lamp's step).
struct Frame {
    BoxList boxes;
    bool heartbeat = false;
    std::optional<ElementId> focus;
    std::optional<Look> newLook;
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

    const Panel& panel() const { return panel_; }

  private:
    // What the last step changed, and the timers made to follow it.
    Frame takeFrame();

    Panel panel_;
    BeatSchedule schedule_;
    Look look_ = lookOf(panel_);
    bool closed_ = false;
};

} // namespace panel
