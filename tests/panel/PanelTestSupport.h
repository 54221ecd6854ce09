#pragma once

#include "panel/ElementTable.h"
#include "panel/Handlers.h"
#include "panel/Panel.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace paneltest {

using namespace panel::names;

inline const std::array<panel::ElementId, 6> masks{Block1, Block2, Bar1, Bar2, L1, L2};
inline const std::array<panel::ElementId, 3> timers{FastTimer, Timer1, Timer2};

// The indexes of the lit lamps of a row: green middle lamps, shown bottom lamps.
inline std::set<int> litMiddleLamps(const panel::Panel& p) {
    std::set<int> lit;
    for (int i = 1; i <= 8; ++i) {
        if (p.fill(MidLED(i)) == panel::colours::green) {
            lit.insert(i);
        }
    }
    return lit;
}

inline std::set<int> litBottomLamps(const panel::Panel& p) {
    std::set<int> lit;
    for (int i = 1; i <= 8; ++i) {
        if (p.isVisible(GndLED(i))) {
            lit.insert(i);
        }
    }
    return lit;
}

// The panel right after Start on the idle panel, as the core makes it: the
// tests that only need "the panel after Start" take it from here, so that
// what Start does is written down once, in Start's own tests.
inline panel::Panel started() {
    panel::Panel p;
    panel::start(p);
    return p;
}

// A running panel with both blinker lamps lit: Start again while LED1 is
// lit (the blinker's first tick lit it and put LED2 out).
inline panel::Panel runningWithBothBlinkerLampsLit() {
    panel::Panel p;
    panel::start(p);
    panel::blinkerTick(p);
    panel::start(p);
    return p;
}

// What a panel has recorded and not yet handed over, leaving it as it is.
inline panel::Changes pendingChanges(panel::Panel p) {
    return p.takeChanges();
}

// The elements whose state differs between two panels, as a change record
// lists them: a shape shown or hidden, or visible in another colour; a timer
// switched; a text changed.
inline std::set<std::string> differingNames(const panel::Panel& before, const panel::Panel& after) {
    std::set<std::string> names;
    for (std::size_t row = 0; row < panel::elementCount; ++row) {
        const panel::ElementId id{row};
        bool differs = false;
        switch (panel::entry(id).kind) {
        case panel::Kind::Shape:
            differs = before.isVisible(id) != after.isVisible(id) ||
                      (after.isVisible(id) && before.fill(id) != after.fill(id));
            break;
        case panel::Kind::Timer:
            differs = before.isEnabled(id) != after.isEnabled(id);
            break;
        case panel::Kind::TextField:
            differs = before.text(id) != after.text(id);
            break;
        default:
            break;
        }
        if (differs) {
            names.insert(panel::displayName(id));
        }
    }
    return names;
}

// The names of the elements in a change record, for readable failures.
inline std::set<std::string> changedNames(const panel::Changes& changes) {
    std::set<std::string> names;
    changes.forEach([&](panel::ElementId id) { names.insert(panel::displayName(id)); });
    return names;
}

} // namespace paneltest
