#include "PanelTestSupport.h"

#include "panel/Events.h"
#include "panel/Handlers.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

// What each event reports, on the idle panel, just after Start and after a
// tick: exactly the elements whose state it changed, worked out by comparing
// the panel before and after (what each handler changes is its own tests'
// business). A lamp made grey or dark that already was is not listed.
struct EventCase {
    const char* name;
    std::vector<Event> before;
    Event event;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class EventChanges : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventChanges, ReportExactlyWhatTheHandlerChanged) {
    Panel p;
    for (Event e : GetParam().before) {
        dispatch(p, e);
    }
    p.takeChanges();
    const Panel before = p;
    dispatch(p, GetParam().event);
    EXPECT_EQ(changedNames(p.takeChanges()), differingNames(before, p));
}

INSTANTIATE_TEST_SUITE_P(
    EveryEvent, EventChanges,
    ::testing::Values(EventCase{"StartWhenIdle", {}, Event::Command1Click},
                      EventCase{"StartWhileRunning", {Event::Command1Click}, Event::Command1Click},
                      EventCase{"Stop", {Event::Command1Click}, Event::Command2Click},
                      EventCase{"StopAfterTicks",
                                {Event::Command1Click, Event::Timer1Tick, Event::Timer2Tick,
                                 Event::FastTimerTick},
                                Event::Command2Click},
                      EventCase{"Blinker", {Event::Command1Click}, Event::FastTimerTick},
                      EventCase{"MiddleRow", {Event::Command1Click}, Event::Timer1Tick},
                      EventCase{"BottomRow", {Event::Command1Click}, Event::Timer2Tick},
                      EventCase{"SecondMiddleRowTick",
                                {Event::Command1Click, Event::Timer1Tick},
                                Event::Timer1Tick}),
    [](const auto& info) { return std::string(info.param.name); });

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
