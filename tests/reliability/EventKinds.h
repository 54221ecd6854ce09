#pragma once

#include "panel/ElementTable.h"
#include "panel/Events.h"

#include <array>
#include <stdexcept>

// What the random-event tests need to know of the panel's events: all of
// them, to pick from, and which are a timer's ticks.
namespace reliability {

inline constexpr std::array allEvents{panel::Event::Command1Click, panel::Event::Command2Click,
                                      panel::Event::FastTimerTick, panel::Event::Timer1Tick,
                                      panel::Event::Timer2Tick};

// The timer whose tick an event is, for the three tick events.
constexpr panel::ElementId timerOf(panel::Event event) {
    switch (event) {
    case panel::Event::FastTimerTick:
        return panel::names::FastTimer;
    case panel::Event::Timer1Tick:
        return panel::names::Timer1;
    case panel::Event::Timer2Tick:
        return panel::names::Timer2;
    default:
        throw std::invalid_argument("not the tick of a timer");
    }
}

constexpr bool isTick(panel::Event event) {
    return event != panel::Event::Command1Click && event != panel::Event::Command2Click;
}

} // namespace reliability
