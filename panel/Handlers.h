#pragma once

#include "Panel.h"

#include <cstdint>

namespace panel {

// The five event handlers. Each runs to its end on the user-interface thread;
// whether the panel runs is nothing but the enabled state of its timers.

// Click of Command1: the running look, the timers on, focus to Stop.
void start(Panel& panel);
// Click of Command2: the idle look, the timers off, focus to Start.
void stop(Panel& panel);
// Tick of FastTimer: turns each green blinker lamp over.
void blinkerTick(Panel& panel);
// Tick of Timer1: the middle row's lit pair moves one step outwards.
void middleRowTick(Panel& panel);
// Tick of Timer2: the bottom row's lit pair moves one step outwards.
void bottomRowTick(Panel& panel);

// The pair procedures act on lamp k, then lamp k + 4, of their row: k = 1 is
// the two centre lamps, k = 4 the two outermost. The chasers pass k from 1 to 4.
void MidPairOn(Panel& panel, std::int16_t k);
void MidPairOff(Panel& panel, std::int16_t k);
void GndPairOn(Panel& panel, std::int16_t k);
void GndPairOff(Panel& panel, std::int16_t k);

} // namespace panel
