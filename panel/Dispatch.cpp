/*
 * Each event goes to one handler, which finishes before dispatch returns; a value outside the
 * enumeration matches no case and leaves the panel untouched.
 */
#include "Events.h"
#include "Handlers.h"

namespace panel {

void dispatch(Panel& panel, Event event) {
    switch (event) {
    case Event::Command1Click:
        start(panel);
        break;
    case Event::Command2Click:
        stop(panel);
        break;
    case Event::FastTimerTick:
        blinkerTick(panel);
        break;
    case Event::Timer1Tick:
        middleRowTick(panel);
        break;
    case Event::Timer2Tick:
        bottomRowTick(panel);
        break;
    }
}

} // namespace panel
