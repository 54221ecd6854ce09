#pragma once

#include "ElementTable.h"
#include "Panel.h"

#include <iosfwd>

namespace panel {

// The only events that reach the logic: a click of either button and a tick of
// any of the three timers.
enum class Event { Command1Click, Command2Click, FastTimerTick, Timer1Tick, Timer2Tick };

// An event by its name, "Command1Click".
std::ostream& operator<<(std::ostream& os, Event event);

// Runs the handler wired to the event.
void dispatch(Panel& panel, Event event);

} // namespace panel
