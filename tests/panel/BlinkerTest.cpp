/*
 * Ticks the blinker by hand and compares which of LED1 and LED2 is lit after each tick. A tick
 * inverts each lamp on its own, so start, which leaves only LED2 lit, leads to alternation, while
 * two lit lamps flash in unison.
 */
#include "PanelTestSupport.h"

#include "panel/Handlers.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace panel;
using namespace paneltest;

using Lamps = std::pair<bool, bool>; // LED1, LED2 lit

std::vector<Lamps> blink(Panel& p, int ticks) {
    std::vector<Lamps> seen;
    for (int i = 0; i < ticks; ++i) {
        blinkerTick(p);
        seen.push_back({p.isVisible(LED1), p.isVisible(LED2)});
    }
    return seen;
}

TEST(Blinker, AfterStartTheLampsAlternate) {
    Panel p;
    start(p);
    EXPECT_EQ(blink(p, 4),
              (std::vector<Lamps>{{true, false}, {false, true}, {true, false}, {false, true}}));
}

TEST(Blinker, BothLitLampsFlashTogether) {
    Panel p = runningWithBothBlinkerLampsLit();
    EXPECT_EQ(blink(p, 3), (std::vector<Lamps>{{false, false}, {true, true}, {false, false}}));
}

TEST(Blinker, TouchesNothingButTheTwoLamps) {
    Panel p;
    start(p);
    // Drops what start recorded; LED2 is part of that and would hide a tick that failed to report
    // it.
    p.takeChanges();
    blinkerTick(p);
    EXPECT_EQ(changedNames(p.takeChanges()), (std::set<std::string>{"LED1", "LED2"}));
}

} // namespace
