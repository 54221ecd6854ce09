/*
 * Drives both lamp rows through their tick handlers and checks the lit lamps and the counter text.
 * A Row bundles one row's handler, counter and lamp reader with the other row's counter and
 * reader, and the fixture forwards to them on a panel it has already started. The counter survives
 * a stop, and the next tick goes on from it. The PairProcedures tests call the on and off
 * functions directly on a panel that was not started.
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

// The two chasers work alike; each case runs for both rows.
struct Row {
    const char* name;
    void (*tick)(Panel&);
    ElementId counter;
    std::set<int> (*lit)(const Panel&);
    // The other row, which a tick of this one must never touch.
    ElementId otherCounter;
    // Also serves to tell which row the other one is: NeverTouchesTheOtherRow compares it with
    // litBottomLamps.
    std::set<int> (*otherLit)(const Panel&);
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << r.name << " row";
}

const Row middleRow{"middle", middleRowTick, txt1, litMiddleLamps, txt2, litBottomLamps};
const Row bottomRow{"bottom", bottomRowTick, txt2, litBottomLamps, txt1, litMiddleLamps};

class Chaser : public ::testing::TestWithParam<Row> {
  protected:
    void SetUp() override { start(panel); }
    const Row& row() const { return GetParam(); }
    void tick() { row().tick(panel); }
    std::set<int> lit() const { return row().lit(panel); }
    std::string counter() const { return panel.text(row().counter); }

    Panel panel;
};

// The lit pair moves outwards one step a tick and jumps back to the centre.
TEST_P(Chaser, CyclesFromTheCentreOutwardsAndStartsAgain) {
    struct Step {
        std::set<int> lit;
        std::string counter;
    };
    // Nine ticks make two full rounds and one step more, so the jump from pair 4 back to pair 1 is
    // crossed twice.
    const Step steps[] = {
        {{1, 5}, "1"}, {{2, 6}, "2"}, {{3, 7}, "3"}, {{4, 8}, "4"}, {{1, 5}, "1"},
        {{2, 6}, "2"}, {{3, 7}, "3"}, {{4, 8}, "4"}, {{1, 5}, "1"},
    };
    int n = 0;
    for (const Step& step : steps) {
        tick();
        ++n;
        EXPECT_EQ(lit(), step.lit) << "tick " << n;
        EXPECT_EQ(counter(), step.counter) << "tick " << n;
    }
}

TEST_P(Chaser, ContinuesFromTheKeptCounterAfterStopAndStart) {
    for (int i = 0; i < 3; ++i) {
        tick();
    }
    stop(panel);
    ASSERT_EQ(counter(), "3");
    // With the row dark after stop, the pair 4 and 8 below shows that the tick went on from the
    // counter and not from a lamp still lit.
    ASSERT_TRUE(lit().empty());
    start(panel);
    tick();
    EXPECT_EQ(lit(), (std::set<int>{4, 8}));
    EXPECT_EQ(counter(), "4");
}

TEST_P(Chaser, ResetsACounterOfFourLeftByStop) {
    for (int i = 0; i < 4; ++i) {
        tick();
    }
    stop(panel);
    ASSERT_EQ(counter(), "4");
    start(panel);
    tick();
    EXPECT_EQ(lit(), (std::set<int>{1, 5}));
    EXPECT_EQ(counter(), "1");
}

TEST_P(Chaser, NeverTouchesTheOtherRow) {
    // Gives the other row one tick first, so that it has a lit pair and a counter of 1 that a
    // stray write would disturb.
    row().otherLit == litBottomLamps ? bottomRowTick(panel) : middleRowTick(panel);
    const std::set<int> otherBefore = row().otherLit(panel);
    // Seven ticks go past the jump from 4 back to 1, so that step is covered too.
    for (int i = 0; i < 7; ++i) {
        tick();
        EXPECT_EQ(row().otherLit(panel), otherBefore);
        EXPECT_EQ(panel.text(row().otherCounter), "1");
    }
}

INSTANTIATE_TEST_SUITE_P(BothRows, Chaser, ::testing::Values(middleRow, bottomRow),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PairProcedures, ActOnLampKAndLampKPlusFour) {
    Panel p;
    MidPairOn(p, 2);
    GndPairOn(p, 3);
    EXPECT_EQ(litMiddleLamps(p), (std::set<int>{2, 6}));
    EXPECT_EQ(litBottomLamps(p), (std::set<int>{3, 7}));
    MidPairOff(p, 2);
    GndPairOff(p, 3);
    EXPECT_TRUE(litMiddleLamps(p).empty());
    EXPECT_TRUE(litBottomLamps(p).empty());
}

// A middle lamp goes dark by its fill and not by being hidden, so a test of visibility alone
// cannot tell whether it is lit.
TEST(PairProcedures, DarkMiddleLampsStayVisibleInGrey) {
    Panel p;
    MidPairOn(p, 4);
    MidPairOff(p, 4);
    EXPECT_TRUE(p.isVisible(MidLED(4)));
    EXPECT_TRUE(p.isVisible(MidLED(8)));
    EXPECT_EQ(p.fill(MidLED(8)), colours::midGrey);
}

} // namespace
