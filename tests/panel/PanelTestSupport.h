#pragma once

#include "panel/ElementTable.h"
#include "panel/Panel.h"

#include <array>
#include <ostream>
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

// The names of the elements in a change record, for readable failures.
inline std::set<std::string> changedNames(const panel::Changes& changes) {
    std::set<std::string> names;
    changes.forEach([&](panel::ElementId id) {
        const auto& e = panel::entry(id);
        std::string name(e.name);
        if (e.index != 0) {
            name += "(" + std::to_string(e.index) + ")";
        }
        names.insert(name);
    });
    return names;
}

} // namespace paneltest

namespace panel {
// Boxes as GoogleTest prints them in a failure.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}
} // namespace panel
