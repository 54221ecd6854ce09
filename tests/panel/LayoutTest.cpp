#include "panel/Layout.h"
#include "panel/DirtyBoxes.h"
#include "panel/ElementTable.h"
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using namespace panel;
using namespace panel::names;

TEST(Layout, WindowAndButtonsInPixels) {
    EXPECT_EQ(clientAreaPixels(), (Rect{77, 110, 341, 126}));
    EXPECT_EQ(clickPoint(Command1), (Point{296, 79}));
    EXPECT_EQ(clickPoint(Command2), (Point{296, 107}));
    // The contents leave margins of 8, 16, 5 and 7 pixels inside the client area.
    const Rect client = clientAreaPixels();
    EXPECT_EQ(pixelBox(Image3).left, 8);
    EXPECT_EQ(pixelBox(Image3).top, 16);
    EXPECT_EQ(client.width - pixelBox(Command1).right(), 5);
    EXPECT_EQ(client.height - (pixelBox(Image3).bottom()), 7);
}

TEST(Layout, CircleIsTheLargestThatFitsItsBoxCentred) {
    // A bottom lamp's 15 x 17 box holds a circle of 15 one pixel below its top.
    EXPECT_EQ(shapeArea(GndLED(1)), (FloatRect{108, 102, 15, 15}));
    EXPECT_EQ(shapeArea(LED1), (FloatRect{106, 38, 9, 9}));
    // A rectangle covers its whole box.
    EXPECT_EQ(shapeArea(Bar2), (FloatRect{52, 65, 89, 18}));
}

TEST(Layout, DeviceBoxesKeepNeighboursTouchingAtEveryScale) {
    // The middle row's lamps are 16 pixels apart with one pixel between them;
    // Bar1's right edge and the next box meet nothing at 1x either.
    for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        SCOPED_TRACE(scale);
        const Rect a = deviceBox({10, 20, 15, 6}, scale);
        const Rect b = deviceBox({25, 20, 15, 6}, scale);
        EXPECT_EQ(a.right(), b.left);
        EXPECT_EQ(a.top, b.top);
        EXPECT_EQ(a.bottom(), b.bottom());
        const Rect whole = deviceBox({10, 20, 30, 6}, scale);
        EXPECT_EQ(whole.left, a.left);
        EXPECT_EQ(whole.right(), b.right());
    }
    EXPECT_EQ(deviceBox(pixelBox(MidLED(3)), 1.5), (Rect{120, 84, 23, 9}));
    EXPECT_EQ(deviceBox(clientAreaPixels(), 2.0), (Rect{154, 220, 682, 252}));
}

// The client area's device size at the usual densities: the size of 341 x
// 126 logical pixels rounded to the nearest device pixel, halves up (120 dpi:
// 426.25 x 157.5). Where the window stands on the screen does not change it:
// rounding the edges of the placed client area (77, 110) would give 427 x 157.
TEST(Layout, ClientSizeAtEachDpi) {
    const struct {
        int dpi;
        Size size;
    } cases[] = {
        {96, {341, 126}},  {120, {426, 158}}, {144, {512, 189}},  {168, {597, 221}},
        {192, {682, 252}}, {240, {853, 315}}, {288, {1023, 378}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const double scale = c.dpi / 96.0;
        EXPECT_EQ(clientSize(scale), c.size);
        // Every element's device box lies inside the client area.
        for (std::size_t row = 0; row < elementCount; ++row) {
            const Element& e = entry(ElementId{row});
            if (e.kind == Kind::Timer || e.kind == Kind::Label) {
                continue; // no box, or drawn below the client area
            }
            const Rect device = deviceBox(pixelBox(ElementId{row}), scale);
            EXPECT_LE(device.right(), c.size.width) << e.name;
            EXPECT_LE(device.bottom(), c.size.height) << e.name;
        }
    }
}

// A change record listing shapes, a timer, a counter and a focus request: the
// boxes are those of the shapes alone, in pixels, in the table's order.
TEST(DirtyBoxes, OnlyTheChangedShapesBoxes) {
    Changes changes;
    for (ElementId id : {LED2, Timer1, Block2, txt1, MidLED(5), GndLED(1)}) {
        changes.rows.set(id.row);
    }
    changes.focusRequest = Command2;
    const BoxList boxes = dirtyBoxes(changes);
    std::vector<std::pair<std::size_t, Rect>> shapes;
    for (ElementId id : {LED2, Block2, MidLED(5), GndLED(1)}) {
        shapes.emplace_back(id.row, pixelBox(id));
    }
    std::sort(shapes.begin(), shapes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Rect> expected;
    for (const auto& [row, box] : shapes) {
        expected.push_back(box);
    }
    EXPECT_EQ(std::vector<Rect>(boxes.begin(), boxes.end()), expected);

    // Nothing listed, or only a focus request, a timer and a counter: no box.
    Changes none;
    none.rows.set(Timer2.row);
    none.rows.set(txt2.row);
    none.focusRequest = Command1;
    EXPECT_TRUE(dirtyBoxes(none).empty());
    EXPECT_TRUE(dirtyBoxes(Changes{}).empty());
}

} // namespace
