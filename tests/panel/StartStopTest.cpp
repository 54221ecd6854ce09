/*
 * Exercises the Start and Stop handlers by calling them, and the tick handlers, directly on a
 * Panel, with no session or timer in between. Idle results are compared with a freshly built
 * Panel, so the element table itself serves as the reference, while running results go through a
 * shared check of masks, timers and LED2. Focus and reported changes are read through takeChanges
 * after the handlers have run.
 */
#include "PanelTestSupport.h"

#include "panel/Handlers.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace panel;
using namespace paneltest;

// Every shape's visibility and fill, the timers and the counters.
void expectSameLook(const Panel& actual, const Panel& expected) {
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        const ElementId id{row};
        // Fill is compared for hidden shapes too, so a lamp left in the wrong colour fails even
        // while nobody could see it.
        if (e.kind == Kind::Shape) {
            EXPECT_EQ(actual.isVisible(id), expected.isVisible(id)) << displayName(id);
            EXPECT_EQ(actual.fill(id), expected.fill(id)) << displayName(id);
        } else if (e.kind == Kind::Timer) {
            EXPECT_EQ(actual.isEnabled(id), expected.isEnabled(id)) << e.name;
        } else if (e.kind == Kind::TextField) {
            EXPECT_EQ(actual.text(id), expected.text(id)) << e.name;
        }
    }
}

// LED1 is left out because its state after Start depends on what it showed before; callers check
// it themselves.
void expectRunningLook(const Panel& p) {
    for (ElementId mask : masks) {
        EXPECT_FALSE(p.isVisible(mask)) << entry(mask).name;
    }
    for (ElementId timer : timers) {
        EXPECT_TRUE(p.isEnabled(timer)) << entry(timer).name;
    }
    EXPECT_TRUE(p.isVisible(LED2));
}

TEST(Start, OnTheIdlePanelShowsTheRunningLookAndLeavesTheRowsDark) {
    Panel p;
    start(p);
    expectRunningLook(p);
    EXPECT_FALSE(p.isVisible(LED1));
    EXPECT_TRUE(litMiddleLamps(p).empty());
    EXPECT_TRUE(litBottomLamps(p).empty());
    EXPECT_EQ(p.text(txt1), "0");
    EXPECT_EQ(p.text(txt2), "0");
    EXPECT_EQ(p.takeChanges().focusRequest, Command2);
}

// Start shows LED2 but leaves LED1 as it finds it, so a Start while LED1 is lit ends with both on.
TEST(Start, WhileRunningWithLed1LitLightsBothBlinkerLamps) {
    Panel p = runningWithBothBlinkerLampsLit();
    expectRunningLook(p);
    EXPECT_TRUE(p.isVisible(LED1));
    EXPECT_TRUE(p.isVisible(LED2));
    EXPECT_EQ(p.takeChanges().focusRequest, Command2);
}

TEST(Start, WhileRunningKeepsTheRowsWhereTheyAre) {
    Panel p;
    start(p);
    middleRowTick(p);
    bottomRowTick(p);
    start(p);
    // One tick from dark lights pair 1, lamps 1 and 5, and the second Start must not reset it.
    EXPECT_EQ(litMiddleLamps(p), (std::set<int>{1, 5}));
    EXPECT_EQ(litBottomLamps(p), (std::set<int>{1, 5}));
    EXPECT_EQ(p.text(txt1), "1");
}

TEST(Stop, OnTheIdlePanelChangesNothingButTheFocus) {
    Panel p;
    stop(p);
    expectSameLook(p, Panel{});
    const Changes changes = p.takeChanges();
    EXPECT_TRUE(changes.rows.none()) << ::testing::PrintToString(changedNames(changes));
    EXPECT_EQ(changes.focusRequest, Command1);
}

// Stop while running, with the lit pair of both rows at each of its four
// places: the idle look comes back, the outermost lamps too, and the
// counters keep their text.
class StopWhileRunning : public testing::TestWithParam<int> {};

TEST_P(StopWhileRunning, RestoresTheIdleLookButKeepsTheCounters) {
    const int pair = GetParam();
    Panel p;
    start(p);
    // The first tick lights pair 1, so the number of ticks equals the pair: 3 ticks give lamps 3
    // and 7 and counters reading "3".
    for (int i = 0; i < pair; ++i) {
        middleRowTick(p);
        bottomRowTick(p);
        blinkerTick(p);
    }
    const std::set<int> lit{pair, pair + 4};
    ASSERT_EQ(litMiddleLamps(p), lit);
    ASSERT_EQ(litBottomLamps(p), lit);

    stop(p);
    // Stop leaves the counter text alone, so a fresh panel matches only once its counters are set
    // to the pair.
    Panel expected;
    expected.setText(txt1, std::to_string(pair));
    expected.setText(txt2, std::to_string(pair));
    expectSameLook(p, expected);
    EXPECT_EQ(p.takeChanges().focusRequest, Command1);
}

INSTANTIATE_TEST_SUITE_P(EveryPair, StopWhileRunning, testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "pair" + std::to_string(info.param); });

TEST(Stop, HidesBothBlinkerLampsWhenBothAreLit) {
    Panel p = runningWithBothBlinkerLampsLit();
    stop(p);
    EXPECT_FALSE(p.isVisible(LED1));
    EXPECT_FALSE(p.isVisible(LED2));
    // The next Start begins again as the first one did.
    start(p);
    // Start does not hide LED1, so this match relies on Stop having done so.
    expectSameLook(p, started());
}

} // namespace
