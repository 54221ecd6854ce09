/*
 * Applies an event or a beat's due ticks to the panel, then takeFrame() gathers everything that
 * step changed into one answer for the window.
 */
#include "Session.h"

namespace panel {

Frame Session::deliver(Event event) {
    if (closed_) {
        return {};
    }
    dispatch(panel_, event);
    return takeFrame();
}

Frame Session::beat() {
    // The empty frame has heartbeat false, so a wake-up that arrives after close() makes the
    // window stop its timer.
    if (closed_) {
        return {};
    }
    for (const DueTick& due : schedule_.beat()) {
        // A tick before it in this beat may have switched its timer off.
        if (panel_.isEnabled(due.timer)) {
            dispatch(panel_, due.tick);
        }
    }
    return takeFrame();
}

void Session::close() {
    schedule_.stopAll();
    closed_ = true;
}

Frame Session::takeFrame() {
    const Changes changes = panel_.takeChanges();
    Frame frame;
    frame.boxes = dirtyBoxes(changes);
    frame.heartbeat = schedule_.follow(panel_);
    frame.focus = changes.focusRequest;
    if (const Look look = lookOf(panel_); look != look_) {
        look_ = look;
        frame.newLook = look;
    }
    return frame;
}

} // namespace panel
