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

// The blinker turns each lamp over: with one lit (as Start leaves them) they
// alternate, with both lit (as a second Start can leave them) they flash
// together. The lamps are set by hand, so that what Start lights is checked
// by Start's tests alone.
TEST(Blinker, TurnsEachLampOver) {
    const struct {
        const char* what;
        Lamps before;
        std::vector<Lamps> seen;
    } cases[] = {
        {"LED2 lit", {false, true}, {{true, false}, {false, true}, {true, false}, {false, true}}},
        {"LED1 lit", {true, false}, {{false, true}, {true, false}, {false, true}}},
        {"both lit", {true, true}, {{false, false}, {true, true}, {false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p;
        p.setVisible(LED1, c.before.first);
        p.setVisible(LED2, c.before.second);
        EXPECT_EQ(blink(p, static_cast<int>(c.seen.size())), c.seen);
    }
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
