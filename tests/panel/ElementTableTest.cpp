/*
 * Holds the panel's table of elements to a second copy written out by hand, then checks the rules
 * its rows keep, the accessors that find a row by name and index, and the state a new Panel takes
 * from the table. The tests share nothing but that table, which they only read, so they can run in
 * any order. A deliberate change to an element has to be made in the table and in the copy here,
 * and may also touch the tests of the array order or of the idle look.
 */
#include "PanelTestSupport.h"

#include "panel/ElementTable.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace panel;
using namespace paneltest;

// The whole table, row by row in drawing order, written out on its own:
// a wrong name, kind, place, colour, caption, access key or period fails
// here, and every other test takes these facts from the table. Boxes are in
// twips, then in whole pixels for those drawn; the buttons' 325 twips (21 2/3
// pixels) are drawn 22 high.
struct Row {
    // Views of string literals, which live as long as the program, so the rows can be copied or
    // referred to freely.
    std::string_view name;
    // Zero for an element that stands alone; members of an array count from 1.
    int index;
    Kind kind;
    // None for everything but a Shape, which is a Rectangle or a Circle here.
    Form form;
    // All zero for the timers, which have no place on the panel; their pixel box must come out all
    // zero too.
    Rect twips;
    Rect pixels;
    // Empty where the table gives no colour, which keeps "no colour" apart from black, a colour
    // whose value is 0.
    std::optional<Colour> colour;
    std::string_view caption;
    // Zero for everything but a timer.
    int periodMs;
    bool initiallyVisible;
    bool isDefaultButton;
    std::string_view initialText;
};

// Rows are matched by position, not by name, so two correct rows that change places fail as well.
// A new element needs its row at the same place in both tables, or each row after it is reported
// as wrong.
TEST(ElementTable, EveryRowIsAsWrittenOut) {
    using enum Kind;
    using enum Form;
    const std::optional<Colour> noColour;
    // The array members are deliberately not in index order: GndLED runs 4 3 2 8 7 6 5 1 and
    // MidLED 4 8 7 6 5 1 2 3. Sorting them here would break the match with the table. At 15 twips
    // to the pixel, txt2's box of 3840, 600, 975, 285 becomes 256, 40, 65, 19.
    const Row rows[] = {
        {"FastTimer", 0, Timer, None, {}, {}, noColour, "", 100, false, false, ""},
        {"Timer2", 0, Timer, None, {}, {}, noColour, "", 200, false, false, ""},
        {"txt2",
         0,
         TextField,
         None,
         {3840, 600, 975, 285},
         {256, 40, 65, 19},
         noColour,
         "",
         0,
         false,
         false,
         "0"},
        {"Timer1", 0, Timer, None, {}, {}, noColour, "", 100, false, false, ""},
        {"Command2",
         0,
         PushButton,
         None,
         {3840, 1440, 1200, 325},
         {256, 96, 80, 22},
         Colour{0x80000005u},
         "S&top",
         0,
         true,
         false,
         ""},
        {"Command1",
         0,
         PushButton,
         None,
         {3840, 1020, 1200, 325},
         {256, 68, 80, 22},
         noColour,
         "&Start",
         0,
         true,
         true,
         ""},
        {"txt1",
         0,
         TextField,
         None,
         {3840, 240, 975, 285},
         {256, 16, 65, 19},
         noColour,
         "",
         0,
         false,
         false,
         "0"},
        {"Block2",
         0,
         Shape,
         Rectangle,
         {2595, 990, 405, 270},
         {173, 66, 27, 18},
         Colour{0x00404040u},
         "",
         0,
         true,
         false,
         ""},
        {"Block1",
         0,
         Shape,
         Rectangle,
         {2520, 540, 330, 270},
         {168, 36, 22, 18},
         Colour{0x00404040u},
         "",
         0,
         true,
         false,
         ""},
        {"L2",
         0,
         Shape,
         Circle,
         {2160, 630, 210, 210},
         {144, 42, 14, 14},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"L1",
         0,
         Shape,
         Circle,
         {2160, 480, 210, 210},
         {144, 32, 14, 14},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"Bar1",
         0,
         Shape,
         Rectangle,
         {795, 540, 645, 270},
         {53, 36, 43, 18},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"LED2",
         0,
         Shape,
         Circle,
         {1815, 570, 135, 135},
         {121, 38, 9, 9},
         Colour{0x0000FF00u},
         "",
         0,
         false,
         false,
         ""},
        {"LED1",
         0,
         Shape,
         Circle,
         {1590, 570, 135, 135},
         {106, 38, 9, 9},
         Colour{0x0000FF00u},
         "",
         0,
         false,
         false,
         ""},
        {"GndLED",
         4,
         Shape,
         Circle,
         {780, 1515, 225, 255},
         {52, 101, 15, 17},
         Colour{0x0000FFFFu},
         "",
         0,
         false,
         false,
         ""},
        {"GndLED",
         3,
         Shape,
         Circle,
         {1065, 1515, 225, 255},
         {71, 101, 15, 17},
         Colour{0x0000FFFFu},
         "",
         0,
         false,
         false,
         ""},
        {"GndLED",
         2,
         Shape,
         Circle,
         {1335, 1515, 225, 255},
         {89, 101, 15, 17},
         Colour{0x0000FFFFu},
         "",
         0,
         false,
         false,
         ""},
        {"GndLED",
         8,
         Shape,
         Circle,
         {2760, 1515, 225, 255},
         {184, 101, 15, 17},
         Colour{0x0000FFFFu},
         "",
         0,
         false,
         false,
         ""},
        {"GndLED",
         7,
         Shape,
         Circle,
         {2475, 1515, 225, 255},
         {165, 101, 15, 17},
         Colour{0x0000FFFFu},
         "",
         0,
         false,
         false,
         ""},
        {"GndLED",
         6,
         Shape,
         Circle,
         {2190, 1515, 225, 255},
         {146, 101, 15, 17},
         Colour{0x0000FFFFu},
         "",
         0,
         false,
         false,
         ""},
        {"GndLED",
         5,
         Shape,
         Circle,
         {1905, 1515, 225, 255},
         {127, 101, 15, 17},
         Colour{0x0000FFFFu},
         "",
         0,
         false,
         false,
         ""},
        {"GndLED",
         1,
         Shape,
         Circle,
         {1620, 1515, 225, 255},
         {108, 101, 15, 17},
         Colour{0x0000FFFFu},
         "",
         0,
         false,
         false,
         ""},
        {"Bar2",
         0,
         Shape,
         Rectangle,
         {780, 975, 1335, 270},
         {52, 65, 89, 18},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"MidLED",
         4,
         Shape,
         Rectangle,
         {960, 840, 225, 90},
         {64, 56, 15, 6},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"MidLED",
         8,
         Shape,
         Rectangle,
         {2640, 840, 225, 90},
         {176, 56, 15, 6},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"MidLED",
         7,
         Shape,
         Rectangle,
         {2400, 840, 225, 90},
         {160, 56, 15, 6},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"MidLED",
         6,
         Shape,
         Rectangle,
         {2160, 840, 225, 90},
         {144, 56, 15, 6},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"MidLED",
         5,
         Shape,
         Rectangle,
         {1920, 840, 225, 90},
         {128, 56, 15, 6},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"MidLED",
         1,
         Shape,
         Rectangle,
         {1680, 840, 225, 90},
         {112, 56, 15, 6},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"MidLED",
         2,
         Shape,
         Rectangle,
         {1440, 840, 225, 90},
         {96, 56, 15, 6},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"MidLED",
         3,
         Shape,
         Rectangle,
         {1200, 840, 225, 90},
         {80, 56, 15, 6},
         Colour{0x00808080u},
         "",
         0,
         true,
         false,
         ""},
        {"Label3",
         0,
         Label,
         None,
         {600, 3480, 1935, 255},
         {40, 232, 129, 17},
         noColour,
         "Timer2 = SLOW",
         0,
         true,
         false,
         ""},
        {"Label2",
         0,
         Label,
         None,
         {600, 3240, 1935, 255},
         {40, 216, 129, 17},
         noColour,
         "Timer1 = FAST",
         0,
         true,
         false,
         ""},
        {"Label1",
         0,
         Label,
         None,
         {600, 2880, 3495, 255},
         {40, 192, 233, 17},
         noColour,
         "Zentaphyl Mark X =  FRONT",
         0,
         true,
         false,
         ""},
        {"Image3",
         0,
         Picture,
         None,
         {120, 240, 3600, 1545},
         {8, 16, 240, 103},
         noColour,
         "",
         0,
         true,
         false,
         ""},
    };
    // Must stop the test rather than just report: the loop runs to elementCount and would read
    // past the end of rows if the table were the longer one.
    ASSERT_EQ(elementCount, std::size(rows));
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        const Row& want = rows[row];
        // Names the row in each failure below, as in "row 14, GndLED(4)"; an element that stands
        // alone gets no index. The trace lasts for one turn of the loop.
        SCOPED_TRACE("row " + std::to_string(row) + ", " + std::string(want.name) +
                     (want.index != 0 ? "(" + std::to_string(want.index) + ")" : ""));
        EXPECT_EQ(e.name, want.name);
        EXPECT_EQ(e.index, want.index);
        EXPECT_EQ(e.kind, want.kind);
        EXPECT_EQ(e.form, want.form);
        EXPECT_EQ(e.box, want.twips);
        EXPECT_EQ(toPixels(e.box), want.pixels);
        // The table keeps a flag beside the colour, so the colour is compared only where the flag
        // is set. A flag that is wrongly set or wrongly clear fails too, since an empty optional
        // never equals a filled one.
        EXPECT_EQ(e.hasColour ? std::optional(e.colour) : std::nullopt, want.colour);
        EXPECT_EQ(e.caption, want.caption);
        EXPECT_EQ(e.periodMs, want.periodMs);
        EXPECT_EQ(e.initiallyVisible, want.initiallyVisible);
        EXPECT_EQ(e.isDefaultButton, want.isDefaultButton);
        EXPECT_EQ(e.initialText, want.initialText);
    }
}

// The name alone does not identify a row, as the eight members of an array share it; the pair of
// name and index does.
TEST(ElementTable, NamesAreUniqueAndArraysHoldIndexesOneToEight) {
    std::set<std::pair<std::string_view, int>> seen;
    std::map<std::string_view, std::set<int>> arrays;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        // The insertion reports false for a pair already seen, so it is the second of two equal
        // rows that gets named.
        EXPECT_TRUE(seen.insert({e.name, e.index}).second) << displayName({row});
        // Without this condition each element that stands alone would enter the map as an array of
        // its own, and the count of two below would fail.
        if (e.index != 0) {
            arrays[e.name].insert(e.index);
        }
    }
    ASSERT_EQ(arrays.size(), 2u);
    for (const auto& [name, indexes] : arrays) {
        // Comparing whole sets catches a gap as well as an index outside 1 to 8.
        EXPECT_EQ(indexes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})) << name;
    }
}

TEST(ElementTable, DrawnRectanglesAreWholePixels) {
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        // Buttons are left out because their height is not a whole number of pixels: 325 leaves 10
        // over when divided by 15.
        if (e.kind == Kind::Shape || e.kind == Kind::Picture || e.kind == Kind::Label) {
            const Rect& r = e.box;
            for (int v : {r.left, r.top, r.width, r.height}) {
                EXPECT_EQ(v % twipsPerPixel, 0) << displayName({row});
            }
        }
    }
}

// Both rows stand, from left to right, in the index order 4 3 2 1 5 6 7 8, so
// pair k and k + 4 is symmetric about the centre of the row.
TEST(ElementTable, RowsRunFromIndexFourOnTheLeftToEightOnTheRight) {
    for (const char* row : {"MidLED", "GndLED"}) {
        std::vector<std::pair<int, int>> byLeft;
        // The left edge comes first in the pair, so sorting the pairs orders the members by place.
        // For MidLED the edges 960, 1200, 1440, 1680 belong to 4, 3, 2, 1, and 1920 to 5.
        for (int i = 1; i <= 8; ++i) {
            byLeft.push_back({entry(element(row, i)).box.left, i});
        }
        std::sort(byLeft.begin(), byLeft.end());
        std::vector<int> order;
        for (const auto& [left, index] : byLeft) {
            order.push_back(index);
        }
        EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1, 5, 6, 7, 8})) << row;
    }
}

// The members are scattered in the table, with GndLED(1) after GndLED(5), so an accessor that
// merely added the index to the first member's row would fail here.
TEST(ElementTable, ArrayAccessorAddressesMembersByIndex) {
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(entry(MidLED(i)).name, "MidLED");
        EXPECT_EQ(entry(MidLED(i)).index, i);
        EXPECT_EQ(entry(GndLED(i)).name, "GndLED");
        EXPECT_EQ(entry(GndLED(i)).index, i);
    }
}

// Command2's colour is written 0x80000005: the top bit marks it as a reference to a system colour
// and the 5 is its index. It has to stay in that form in the table and not be replaced by fixed
// red, green and blue parts.
TEST(ElementTable, SystemColourStaysAReference) {
    const Colour c = entry(Command2).colour;
    EXPECT_TRUE(c.isSystem());
    EXPECT_EQ(c.systemIndex(), 5);
    EXPECT_FALSE(entry(Command1).hasColour);
    EXPECT_FALSE(colours::yellow.isSystem());
    // &H00BBGGRR&: yellow is full red and green, no blue.
    EXPECT_EQ(colours::yellow.red(), 255);
    EXPECT_EQ(colours::yellow.green(), 255);
    EXPECT_EQ(colours::yellow.blue(), 0);
}

// Expected values are written out here instead of being read from the table, so a wrong entry in
// the table cannot make this test agree with it.
TEST(FreshPanel, IsTheIdleLook) {
    const Panel p;
    for (ElementId mask : masks) {
        EXPECT_TRUE(p.isVisible(mask)) << entry(mask).name;
    }
    EXPECT_FALSE(p.isVisible(LED1));
    EXPECT_FALSE(p.isVisible(LED2));
    for (int i = 1; i <= 8; ++i) {
        EXPECT_TRUE(p.isVisible(MidLED(i)));
        EXPECT_EQ(p.fill(MidLED(i)), colours::midGrey) << i;
        EXPECT_FALSE(p.isVisible(GndLED(i))) << i;
        // A hidden lamp has its fill all the same, ready for when it is shown.
        EXPECT_EQ(p.fill(GndLED(i)), colours::yellow) << i;
    }
    EXPECT_EQ(p.text(txt1), "0");
    EXPECT_EQ(p.text(txt2), "0");
    for (ElementId timer : timers) {
        EXPECT_FALSE(p.isEnabled(timer)) << entry(timer).name;
    }
    // Building a panel must not count as changing it. Tests that expect no changes from a new
    // panel after a repeated state rely on this.
    EXPECT_TRUE(pendingChanges(p).empty());
}

// Covers each Shape row, whatever its name, by comparing the new panel with the table itself.
// LED1, for example, must start hidden and yet have its green fill.
TEST(FreshPanel, ShapeStatesFollowTheTable) {
    const Panel p;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        if (e.kind == Kind::Shape) {
            // The braces make an element id out of the bare row number, so the panel is asked
            // about the same row that e refers to.
            EXPECT_EQ(p.isVisible({row}), e.initiallyVisible) << displayName({row});
            EXPECT_EQ(p.fill({row}), e.colour) << displayName({row});
        }
    }
}

} // namespace
