/*
 * Pins down what a Panel records as changed between two calls of takeChanges. Each case brings the
 * panel to a state, drains the record where earlier steps would blur the result, acts, and
 * compares the names with an exact set. Taking empties the record, focus request included, while
 * pendingChanges looks at it and leaves it in place.
 */
#include "PanelTestSupport.h"

#include "panel/Events.h"
#include "panel/Handlers.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace panel;
using namespace paneltest;
using Names = std::set<std::string>;

TEST(Changes, RepeatingAStateReportsNothing) {
    Panel p;
    p.hide(LED1);                           // already hidden
    p.show(Block1);                         // already visible
    p.setFill(MidLED(3), colours::midGrey); // already grey
    p.disable(Timer2);                      // already disabled
    p.setText(txt1, "0");                   // already "0"
    EXPECT_TRUE(pendingChanges(p).empty());
}

TEST(Changes, AFillChangeOfAHiddenShapeShowsOnlyWhenItIsShown) {
    Panel p;
    p.setFill(GndLED(2), colours::green);
    EXPECT_TRUE(pendingChanges(p).empty());
    // GndLED lamps start hidden, so the green fill alone alters nothing on the screen; the report
    // comes with the show.
    p.show(GndLED(2));
    EXPECT_EQ(changedNames(p.takeChanges()), (Names{"GndLED(2)"}));
}

TEST(Changes, TakingThemStartsAFreshRecord) {
    Panel p;
    start(p);
    EXPECT_FALSE(p.takeChanges().empty());
    EXPECT_TRUE(p.takeChanges().empty());
}

TEST(Changes, AShapeChangedAndChangedBackIsStillReported) {
    // The shell redraws it once more than needed, which is harmless; missing a
    // box would not be.
    Panel p;
    p.hide(Bar1);
    p.show(Bar1);
    EXPECT_EQ(changedNames(p.takeChanges()), (Names{"Bar1"}));
}

// What each event reports on a panel that has just started.
struct EventCase {
    const char* name;
    Event event;
    // Compared as a whole set, so a missing name fails as well as an extra one.
    Names changed;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class EventChanges : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventChanges, ReportExactlyWhatTheHandlerChanged) {
    Panel p;
    start(p);
    p.takeChanges();
    dispatch(p, GetParam().event);
    EXPECT_EQ(changedNames(p.takeChanges()), GetParam().changed);
}

// The case names become part of the test names, so they must be unique and free of spaces. LED1 is
// absent from Stop because it is still dark right after Start.
INSTANTIATE_TEST_SUITE_P(
    AfterStart, EventChanges,
    ::testing::Values(
        // Start again changes nothing but asks for the focus once more.
        EventCase{"Start", Event::Command1Click, {}},
        EventCase{"Stop",
                  Event::Command2Click,
                  {"Block1", "Block2", "Bar1", "Bar2", "L1", "L2", "LED2", "FastTimer", "Timer1",
                   "Timer2"}},
        EventCase{"Blinker", Event::FastTimerTick, {"LED1", "LED2"}},
        // The first tick darkens pair 4, which is already dark.
        EventCase{"MiddleRow", Event::Timer1Tick, {"MidLED(1)", "MidLED(5)", "txt1"}},
        EventCase{"BottomRow", Event::Timer2Tick, {"GndLED(1)", "GndLED(5)", "txt2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Changes, StartOnTheIdlePanelReportsTheMasksLed2AndTheTimers) {
    Panel p;
    start(p);
    // One take serves both checks, since a second would come back empty.
    const Changes changes = p.takeChanges();
    EXPECT_EQ(changedNames(changes), (Names{"Block1", "Block2", "Bar1", "Bar2", "L1", "L2", "LED2",
                                            "FastTimer", "Timer1", "Timer2"}));
    EXPECT_EQ(changes.focusRequest, Command2);
}

TEST(Changes, ASecondChaserTickReportsTheNewAndTheOldPair) {
    Panel p;
    start(p);
    middleRowTick(p);
    // Without this take the first tick's names would be mixed in. Pair 1 is reported below because
    // it goes dark, pair 2 because it lights.
    p.takeChanges();
    middleRowTick(p);
    EXPECT_EQ(changedNames(p.takeChanges()),
              (Names{"MidLED(1)", "MidLED(5)", "MidLED(2)", "MidLED(6)", "txt1"}));
}

// start asks for Command2 and stop then for Command1, so only the later request is left. The first
// take hands it over and the second finds none.
TEST(Changes, AFocusRequestIsHeldUntilTakenAndTheLatestWins) {
    Panel p;
    start(p);
    stop(p);
    EXPECT_EQ(pendingChanges(p).focusRequest, Command1);
    EXPECT_EQ(p.takeChanges().focusRequest, Command1);
    EXPECT_FALSE(p.takeChanges().focusRequest.has_value());
}

} // namespace
