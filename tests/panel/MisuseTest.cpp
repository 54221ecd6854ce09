/*
 * Runs a table of wrong calls against a new panel and checks three things for each: the type of
 * the exception, a piece of its message, and that the panel recorded no change. A parameterised
 * test takes one table row at a time, and the row's description also becomes the test's name. A
 * plain test at the end covers the accepted range of the pair handlers.
 */
#include "panel/ElementTable.h"
#include "panel/Events.h"
#include "panel/Handlers.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using namespace panel;
using namespace panel::names;

// Misuse is refused in every build with an exception that names the fault,
// and leaves the panel as it was.
struct MisuseCase {
    const char* what;
    // Wrapping the call delays all of it, including arguments such as GndLED(0) or
    // element("Block3"), until the test runs it inside its try block.
    std::function<void(Panel&)> call;
    bool outOfRange; // else invalid_argument
    // Only a part of the exception's text, since the test searches for it with find.
    const char* message;
};

void PrintTo(const MisuseCase& c, std::ostream* os) {
    *os << c.what;
}

class PanelMisuse : public testing::TestWithParam<MisuseCase> {};

TEST_P(PanelMisuse, ThrowsAndNamesTheFault) {
    const MisuseCase& c = GetParam();
    Panel p;
    // Empties the record first, so that the check at the end sees only what the wrong call left
    // behind.
    p.takeChanges();
    try {
        c.call(p);
        // FAIL also returns from the test, so the check for recorded changes is skipped when
        // nothing was thrown.
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_TRUE(c.outOfRange) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    } catch (const std::invalid_argument& e) {
        EXPECT_FALSE(c.outOfRange) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(p.takeChanges().empty());
}

// A wrong kind of element or an unknown name is an invalid_argument; an index, pair or row beyond
// its limits is an out_of_range. The same lamp number can be either: MidLED(9) is out of range,
// but element("GndLED", 9) is a name that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Operations, PanelMisuse,
    testing::Values(MisuseCase{"show a timer", [](Panel& p) { p.show(Timer1); }, false,
                               "Timer1 is a timer, not a shape"},
                    MisuseCase{"enable a shape", [](Panel& p) { p.enable(Block1); }, false,
                               "Block1 is a shape, not a timer"},
                    MisuseCase{"text of a label", [](Panel& p) { (void)p.text(Label1); }, false,
                               "Label1 is a label, not a text field"},
                    MisuseCase{"paint a picture",
                               [](Panel& p) { p.setFill(Image3, colours::green); }, false,
                               "Image3 is a picture, not a shape"},
                    MisuseCase{"focus to a lamp", [](Panel& p) { p.giveFocus(MidLED(2)); }, false,
                               "MidLED(2) is a shape, not a push button"},
                    MisuseCase{"lamp 0", [](Panel& p) { p.show(GndLED(0)); }, true,
                               "GndLED(0): the index is outside 1 to 8"},
                    MisuseCase{"lamp 9", [](Panel& p) { p.setFill(MidLED(9), colours::green); },
                               true, "MidLED(9): the index is outside 1 to 8"},
                    MisuseCase{"pair 0", [](Panel& p) { MidPairOn(p, 0); }, true,
                               "MidPairOn: k = 0 is outside 1 to 4"},
                    MisuseCase{"pair 5", [](Panel& p) { GndPairOff(p, 5); }, true,
                               "GndPairOff: k = 5 is outside 1 to 4"},
                    MisuseCase{"pair -1", [](Panel& p) { GndPairOn(p, -1); }, true,
                               "GndPairOn: k = -1 is outside 1 to 4"},
                    MisuseCase{"pair 5 off", [](Panel& p) { MidPairOff(p, 5); }, true,
                               "MidPairOff: k = 5 is outside 1 to 4"},
                    MisuseCase{"row past the table",
                               [](Panel& p) { (void)p.isVisible(ElementId{elementCount}); }, true,
                               "is not in the table"},
                    MisuseCase{"unknown name", [](Panel& p) { p.show(element("Block3")); }, false,
                               "no element named Block3"},
                    MisuseCase{"unknown member", [](Panel& p) { p.show(element("GndLED", 9)); },
                               false, "no element named GndLED(9)"}),
    [](const testing::TestParamInfo<MisuseCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and the names must differ:
        // "pair -1" becomes "pair__1", beside "pair_0" and "pair_5".
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast matters because isalnum is undefined for a negative char.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

// The counterpart of the refused pairs 0, 5 and -1. It checks only that nothing is thrown, not
// which lamps change.
TEST(PanelMisuse, EveryPairFromOneToFourIsAccepted) {
    Panel p;
    for (std::int16_t k = 1; k <= 4; ++k) {
        EXPECT_NO_THROW(MidPairOn(p, k));
        EXPECT_NO_THROW(GndPairOn(p, k));
        EXPECT_NO_THROW(MidPairOff(p, k));
        EXPECT_NO_THROW(GndPairOff(p, k));
    }
}

} // namespace
