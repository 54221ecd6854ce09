/*
 * Checks which figures forEachFigure hands over for a panel, in what order and with what geometry.
 * Two helpers collect what the callback receives: walk keeps only id and kind, so that whole
 * sequences can be compared, and figures keeps complete copies for checks of fill and boxes. The
 * tests run them on a new panel and on one altered by hand, then vary the area asked for and the
 * scale.
 */
#include "PanelTestSupport.h"

#include "panel/Figures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using namespace panel;
using namespace paneltest;

// Id and kind are enough to pin the order; leaving the geometry out keeps the expected lists free
// of coordinates.
struct Handed {
    ElementId id;
    FigureKind kind;
    friend bool operator==(const Handed&, const Handed&) = default;
};

void PrintTo(const Handed& h, std::ostream* os) {
    *os << h.id << " as " << h.kind;
}

// Far beyond the client area: everything, also where the labels lie below its
// bottom edge.
constexpr Rect wholeArea{0, 0, 1000, 1000};

std::vector<Handed> walk(const Panel& panel, const Rect& area, double scale = 1) {
    std::vector<Handed> handed;
    forEachFigure(panel, FigureLayout(scale), area, [&](const Figure& f) {
        handed.push_back({f.id, f.kind});
    });
    return handed;
}

std::vector<Figure> figures(const Panel& panel, const Rect& area, double scale) {
    std::vector<Figure> all;
    forEachFigure(panel, FigureLayout(scale), area, [&](const Figure& f) { all.push_back(f); });
    return all;
}

TEST(Figures, AnIdlePanelIsFilledFromTheBottomRowUp) {
    using enum FigureKind;
    // The order is part of the check: the picture comes first and the masks after the middle
    // lamps. The bottom lamps, LED1 and LED2 are absent because a new panel has them hidden.
    const std::vector<Handed> expected{
        {Image3, Picture},      {MidLED(3), Rectangle}, {MidLED(2), Rectangle},
        {MidLED(1), Rectangle}, {MidLED(5), Rectangle}, {MidLED(6), Rectangle},
        {MidLED(7), Rectangle}, {MidLED(8), Rectangle}, {MidLED(4), Rectangle},
        {Bar2, Rectangle},      {Bar1, Rectangle},      {L1, Circle},
        {L2, Circle},           {Block1, Rectangle},    {Block2, Rectangle},
    };
    EXPECT_EQ(walk(Panel{}, wholeArea), expected);
}

// A panel set by hand, as no handler need leave it: the masks hidden, one
// blinker lamp shown, two middle lamps green and one hidden, a bottom lamp
// shown in another colour.
Panel handSet() {
    Panel p;
    for (ElementId mask : masks) {
        p.hide(mask);
    }
    p.show(LED2);
    p.setFill(MidLED(1), colours::green);
    p.setFill(MidLED(5), colours::green);
    p.hide(MidLED(7));
    p.show(GndLED(2));
    p.setFill(GndLED(2), colours::midGrey);
    return p;
}

TEST(Figures, OnlyVisibleShapesAreHandedWithTheirFill) {
    const Panel p = handSet();
    std::vector<ElementId> shapes;
    for (const Figure& f : figures(p, wholeArea, 1)) {
        if (f.kind == FigureKind::Rectangle || f.kind == FigureKind::Circle) {
            shapes.push_back(f.id);
            EXPECT_EQ(f.fill, p.fill(f.id)) << entry(f.id).name;
        }
    }
    // Still the order of the walk, not of the indexes. MidLED(7) and the six masks drop out
    // because handSet hides them; GndLED(2) and LED2 come in because it shows them.
    const std::vector<ElementId> expected{MidLED(3), MidLED(2), MidLED(1), MidLED(5), MidLED(6),
                                          MidLED(8), MidLED(4), GndLED(2), LED2};
    EXPECT_EQ(shapes, expected);
}

TEST(Figures, OnlyFiguresThatMeetTheAreaAreHanded) {
    using enum FigureKind;
    const Panel p = handSet();
    // LED2's box covers columns 121 to 129 and rows 38 to 46. Its far edges are exclusive, so an
    // area at column 120 or 130 only touches it and yields the picture alone, while column 129
    // still yields the lamp.
    const struct {
        const char* what;
        Rect area;
        std::vector<Handed> expected;
    } cases[] = {
        {"LED2's box", {121, 38, 9, 9}, {{Image3, Picture}, {LED2, Circle}}},
        {"the column left of LED2, touching its edge", {120, 38, 1, 9}, {{Image3, Picture}}},
        {"the column right of LED2, touching its edge", {130, 38, 1, 9}, {{Image3, Picture}}},
        {"the row above LED2, touching its edge", {121, 37, 9, 1}, {{Image3, Picture}}},
        {"the row below LED2, touching its edge", {121, 47, 9, 1}, {{Image3, Picture}}},
        {"LED2's last column", {129, 38, 1, 9}, {{Image3, Picture}, {LED2, Circle}}},
        {"LED2's last row", {121, 46, 9, 1}, {{Image3, Picture}, {LED2, Circle}}},
        {"beside the photograph, under the buttons", {300, 110, 20, 10}, {}},
        {"Label1's box: labels are data, never drawn", pixelBox(Label1), {}},
        {"an empty area", {121, 38, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(walk(p, c.area), c.expected);
    }
}

TEST(Figures, AtAScaleBoxesAreDevicePixelsAndCirclesStayRound) {
    Panel p;
    p.show(GndLED(1));
    const Rect device{0, 0, 512, 189};
    bool sawCircle = false;
    bool sawRectangle = false;
    for (const Figure& f : figures(p, device, 1.5)) {
        if (f.id == GndLED(1)) {
            // The 15 x 17 box from 108, 101: each edge rounded on its own.
            EXPECT_EQ(f.box, (Rect{108, 101, 15, 17}));
            // The top, 101 * 1.5 = 151.5, rounds to 152 and the bottom, 118 * 1.5, is 177, so the
            // height is 25; rounding the scaled height 25.5 itself would give 26.
            EXPECT_EQ(f.deviceBox, (Rect{162, 152, 23, 25}));
            // The circle of 15 one pixel below the box's top, scaled, not
            // the rounded box.
            EXPECT_EQ(f.area, (FloatRect{162, 153, 22.5, 22.5}));
            sawCircle = true;
        }
        if (f.id == MidLED(3)) {
            // 80, 56, 15 x 6: a rectangle covers exactly its device box.
            EXPECT_EQ(f.deviceBox, (Rect{120, 84, 23, 9}));
            EXPECT_EQ(f.area, (FloatRect{120, 84, 23, 9}));
            sawRectangle = true;
        }
    }
    // Without these flags the test would pass unnoticed if either figure were never handed over.
    EXPECT_TRUE(sawCircle);
    EXPECT_TRUE(sawRectangle);
}

} // namespace
