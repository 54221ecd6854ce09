// A failed comparison shows the panel's values, not their bytes: GoogleTest
// finds the printers beside the types, also inside containers and optionals.
#include "panel/Colour.h"
#include "panel/ElementTable.h"
#include "panel/Events.h"
#include "panel/Layout.h"
#include "panel/Panel.h"
#include "panel/SpokenLook.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace panel;
using namespace panel::names;
using testing::PrintToString;

// Some of the expected text is GoogleTest's own: the outer braces of a vector and the parentheses
// around an optional's value. The rest comes from the panel's printers, which must also cope with
// a row past the table instead of throwing.
TEST(Printing, CoreValuesPrintAsTheyRead) {
    Changes changes;
    // The rows are marked in a set, so the order of these two lines has no effect on the printed
    // order.
    changes.rows.set(LED1.row);
    changes.rows.set(GndLED(4).row);
    changes.focusRequest = Command2;
    // The strings are made while this array is initialised, so changes must be filled before it.
    const struct {
        std::string printed;
        std::string expected;
    } cases[] = {
        {PrintToString(std::vector<Rect>{{52, 101, 15, 17}, {}}),
         "{ {52, 101, 15, 17}, {0, 0, 0, 0} }"},
        {PrintToString(GndLED(4)), "GndLED(4)"},
        {PrintToString(std::optional<ElementId>(Command1)), "(Command1)"},
        {PrintToString(ElementId{elementCount}),
         "row " + std::to_string(elementCount) + " (not in the table)"},
        {PrintToString(Colour{0x0000FF00u}), "&H0000FF00&"},
        {PrintToString(Colour{0x80000005u}), "&H80000005&"},
        {PrintToString(Kind::PushButton), "push button"},
        {PrintToString(Form::Circle), "circle"},
        {PrintToString(Point{3, 4}), "(3, 4)"},
        {PrintToString(FloatRect{1.5, 2, 3, 4.25}), "{1.5, 2, 3, 4.25}"},
        {PrintToString(Size{341, 126}), "341 x 126"},
        {PrintToString(Event::Timer2Tick), "Timer2Tick"},
        {PrintToString(Look::Running), "Running"},
        // In the table's order of rows.
        {PrintToString(changes), LED1.row < GndLED(4).row ? "{LED1, GndLED(4); focus Command2}"
                                                          : "{GndLED(4), LED1; focus Command2}"},
        {PrintToString(Changes{}), "{}"},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT, so one wrong printer does not hide the results of those after
        // it.
        EXPECT_EQ(c.printed, c.expected);
    }
}

} // namespace
