/*
 * Runs each click or beat on the panel, then gathers what it changed into a frame; once closed, it
 * returns empty frames.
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
    if (closed_) {
        return {};
    }
    schedule_.beat(panel_);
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
    // Follows the panel after the handlers ran, so timers they switched count at once.
    frame.heartbeat = schedule_.follow(panel_);
    frame.focus = changes.focusRequest;
    return frame;
}

} // namespace panel
