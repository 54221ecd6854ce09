#include "PanelTestSupport.h"

#include "panel/ElementTable.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace panel;
using namespace paneltest;

TEST(ElementTable, NamesAreUniqueAndArraysHoldIndexesOneToEight) {
    std::set<std::pair<std::string_view, int>> seen;
    std::map<std::string_view, std::set<int>> arrays;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        EXPECT_TRUE(seen.insert({e.name, e.index}).second) << displayName({row});
        if (e.index != 0) {
            arrays[e.name].insert(e.index);
        }
    }
    EXPECT_EQ(elementCount, 35u);
    ASSERT_EQ(arrays.size(), 2u);
    for (const auto& [name, indexes] : arrays) {
        EXPECT_EQ(indexes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})) << name;
    }
}

// The panel as it was drawn, topmost first: every element's kind, form, box
// in twips and fill, written out here on their own so that a slip in the
// table (a lamp a pixel aside, a mask of the wrong grey) shows.
TEST(ElementTable, EveryElementHasItsPlaceFormAndFill) {
    struct Row {
        std::string_view name;
        int index;
        Kind kind;
        Form form;
        Rect box;
        std::uint32_t fill;
    };
    using enum Kind;
    constexpr Form none = Form::None, rect = Form::Rectangle, circle = Form::Circle;
    constexpr std::uint32_t grey = 0x00808080, dark = 0x00404040, green = 0x0000FF00,
                            yellow = 0x0000FFFF, system5 = 0x80000005;
    const Row rows[] = {
        {"FastTimer", 0, Timer, none, {}, 0},
        {"Timer2", 0, Timer, none, {}, 0},
        {"txt2", 0, TextField, none, {3840, 600, 975, 285}, 0},
        {"Timer1", 0, Timer, none, {}, 0},
        {"Command2", 0, PushButton, none, {3840, 1440, 1200, 325}, system5},
        {"Command1", 0, PushButton, none, {3840, 1020, 1200, 325}, 0},
        {"txt1", 0, TextField, none, {3840, 240, 975, 285}, 0},
        {"Block2", 0, Shape, rect, {2595, 990, 405, 270}, dark},
        {"Block1", 0, Shape, rect, {2520, 540, 330, 270}, dark},
        {"L2", 0, Shape, circle, {2160, 630, 210, 210}, grey},
        {"L1", 0, Shape, circle, {2160, 480, 210, 210}, grey},
        {"Bar1", 0, Shape, rect, {795, 540, 645, 270}, grey},
        {"LED2", 0, Shape, circle, {1815, 570, 135, 135}, green},
        {"LED1", 0, Shape, circle, {1590, 570, 135, 135}, green},
        {"GndLED", 4, Shape, circle, {780, 1515, 225, 255}, yellow},
        {"GndLED", 3, Shape, circle, {1065, 1515, 225, 255}, yellow},
        {"GndLED", 2, Shape, circle, {1335, 1515, 225, 255}, yellow},
        {"GndLED", 8, Shape, circle, {2760, 1515, 225, 255}, yellow},
        {"GndLED", 7, Shape, circle, {2475, 1515, 225, 255}, yellow},
        {"GndLED", 6, Shape, circle, {2190, 1515, 225, 255}, yellow},
        {"GndLED", 5, Shape, circle, {1905, 1515, 225, 255}, yellow},
        {"GndLED", 1, Shape, circle, {1620, 1515, 225, 255}, yellow},
        {"Bar2", 0, Shape, rect, {780, 975, 1335, 270}, grey},
        {"MidLED", 4, Shape, rect, {960, 840, 225, 90}, grey},
        {"MidLED", 8, Shape, rect, {2640, 840, 225, 90}, grey},
        {"MidLED", 7, Shape, rect, {2400, 840, 225, 90}, grey},
        {"MidLED", 6, Shape, rect, {2160, 840, 225, 90}, grey},
        {"MidLED", 5, Shape, rect, {1920, 840, 225, 90}, grey},
        {"MidLED", 1, Shape, rect, {1680, 840, 225, 90}, grey},
        {"MidLED", 2, Shape, rect, {1440, 840, 225, 90}, grey},
        {"MidLED", 3, Shape, rect, {1200, 840, 225, 90}, grey},
        {"Label3", 0, Label, none, {600, 3480, 1935, 255}, 0},
        {"Label2", 0, Label, none, {600, 3240, 1935, 255}, 0},
        {"Label1", 0, Label, none, {600, 2880, 3495, 255}, 0},
        {"Image3", 0, Picture, none, {120, 240, 3600, 1545}, 0},
    };
    ASSERT_EQ(std::size(rows), elementCount);
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        const Row& want = rows[row];
        const std::string at = "row " + std::to_string(row) + ", " + displayName({row});
        EXPECT_EQ(e.name, want.name) << at;
        EXPECT_EQ(e.index, want.index) << at;
        EXPECT_EQ(e.kind, want.kind) << at;
        EXPECT_EQ(e.form, want.form) << at;
        EXPECT_EQ(e.box, want.box) << at;
        EXPECT_EQ(e.hasColour, want.fill != 0) << at;
        if (e.hasColour) {
            EXPECT_EQ(e.colour.value, want.fill) << at;
        }
    }
}

TEST(ElementTable, DrawnRectanglesAreWholePixels) {
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        if (e.kind == Kind::Shape || e.kind == Kind::Picture || e.kind == Kind::Label) {
            const Rect& r = e.box;
            for (int v : {r.left, r.top, r.width, r.height}) {
                EXPECT_EQ(v % twipsPerPixel, 0) << displayName({row});
            }
        }
    }
}

TEST(ElementTable, ButtonHeightRoundsToWholePixels) {
    EXPECT_EQ(toPixels(entry(Command1).box), (Rect{256, 68, 80, 22}));
    EXPECT_EQ(toPixels(entry(Command2).box), (Rect{256, 96, 80, 22}));
}

// Both rows stand, from left to right, in the index order 4 3 2 1 5 6 7 8, so
// pair k and k + 4 is symmetric about the centre of the row.
TEST(ElementTable, RowsRunFromIndexFourOnTheLeftToEightOnTheRight) {
    for (const char* row : {"MidLED", "GndLED"}) {
        std::vector<std::pair<int, int>> byLeft;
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

TEST(ElementTable, ArrayAccessorAddressesMembersByIndex) {
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(entry(MidLED(i)).name, "MidLED");
        EXPECT_EQ(entry(MidLED(i)).index, i);
        EXPECT_EQ(entry(GndLED(i)).name, "GndLED");
        EXPECT_EQ(entry(GndLED(i)).index, i);
    }
}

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
        EXPECT_EQ(p.fill(GndLED(i)), colours::yellow) << i;
    }
    EXPECT_EQ(p.text(txt1), "0");
    EXPECT_EQ(p.text(txt2), "0");
    for (ElementId timer : timers) {
        EXPECT_FALSE(p.isEnabled(timer)) << entry(timer).name;
    }
    EXPECT_TRUE(p.pendingChanges().empty());
}

TEST(FreshPanel, ShapeStatesFollowTheTable) {
    const Panel p;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        if (e.kind == Kind::Shape) {
            EXPECT_EQ(p.isVisible({row}), e.initiallyVisible) << displayName({row});
            EXPECT_EQ(p.fill({row}), e.colour) << displayName({row});
        }
    }
}

} // namespace
