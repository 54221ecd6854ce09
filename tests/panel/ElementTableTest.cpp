#include "PanelTestSupport.h"

#include "panel/ElementTable.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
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
    EXPECT_TRUE(pendingChanges(p).empty());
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
