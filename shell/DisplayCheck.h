#pragma once

// Checks made before the toolkit starts, so that a program with no display to
// show its window on says so in one line and ends with status 1, instead of
// aborting inside the toolkit.
namespace displaycheck {

// The line printed when no window can be shown.
extern const char* const noDisplayMessage;

// True when the toolkit is going to open an X display and that display cannot
// be reached (unset, or nothing answers). Other windowing systems are not
// probed here; startGuard() covers them.
bool x11DisplayUnreachable(int argc, char** argv);

// While the toolkit starts, turns its fatal "no platform could be initialised"
// failure into noDisplayMessage and exit status 1. Other messages pass on to
// the usual handler. endGuard() restores the usual handler.
void startGuard();
void endGuard();

} // namespace displaycheck
