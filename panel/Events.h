#pragma once

#include "ElementTable.h"
#include "Panel.h"

#include <array>
#include <iosfwd>
#include <stdexcept>

namespace panel {

// The only events that reach the logic: a click of either button and a tick of
// any of the three timers.
enum class Event { Command1Click, Command2Click, FastTimerTick, Timer1Tick, Timer2Tick };

inline constexpr std::array allEvents{Event::Command1Click, Event::Command2Click,
                                      Event::FastTimerTick, Event::Timer1Tick, Event::Timer2Tick};

// An event by its name, "Command1Click".
std::ostream& operator<<(std::ostream& os, Event event);

// The timer whose tick an event is, for the three tick events.
constexpr ElementId timerOf(Event event) {
    switch (event) {
    case Event::FastTimerTick:
        return names::FastTimer;
    case Event::Timer1Tick:
        return names::Timer1;
    case Event::Timer2Tick:
        return names::Timer2;
    default:
        throw std::invalid_argument("not the tick of a timer");
    }
}

constexpr bool isTick(Event event) {
    return event != Event::Command1Click && event != Event::Command2Click;
}

// Runs the handler wired to the event.
void dispatch(Panel& panel, Event event);

} // namespace panel
