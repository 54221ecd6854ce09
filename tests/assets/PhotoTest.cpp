// The committed photograph shows each of the instrument's features where the
// element table places the shape that lies over it.

#include "BoxStats.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace assets_test;
using namespace panel::names;

const QImage& photo() {
    static const QImage image =
        QImage(assetPath(QStringLiteral("instrument.png"))).convertToFormat(QImage::Format_RGB32);
    return image;
}

TEST(InstrumentPhoto, IsA24BitRgbPngOfThePicturesSize) {
    QFile file(assetPath(QStringLiteral("instrument.png")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(33);
    ASSERT_EQ(head.size(), 33);
    EXPECT_EQ(head.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(head.mid(12, 4), QByteArray("IHDR"));
    const auto byte = [&](int i) { return static_cast<unsigned char>(head[i]); };
    const int width = (byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19);
    const int height = (byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23);
    const panel::Rect picture = panel::toPixels(panel::entry(Image3).box);
    EXPECT_EQ(width, picture.width);
    EXPECT_EQ(height, picture.height);
    EXPECT_EQ(byte(24), 8) << "bits per channel";
    EXPECT_EQ(byte(25), 2) << "colour type: RGB without alpha";
}

// What the photograph must show under a mask, as the share of the mask's
// pixels (of its circle, for round masks) that look the part.
struct Feature {
    const char* name;
    panel::ElementId element;
    bool (*looks)(QRgb);
    double minShare;
};

std::ostream& operator<<(std::ostream& os, const Feature& f) {
    return os << f.name;
}

class UnderMask : public ::testing::TestWithParam<Feature> {};

TEST_P(UnderMask, ShowsItsFeature) {
    const Feature& f = GetParam();
    const bool round = panel::entry(f.element).form == panel::Form::Circle;
    const QRect box = pictureBox(f.element);
    EXPECT_GE(share(photo(), box, f.looks, round), f.minShare)
        << "in the box " << box.x() << "," << box.y();
}

INSTANTIATE_TEST_SUITE_P(InstrumentPhoto, UnderMask,
                         ::testing::Values(Feature{"Bar1_LitYellowBar", Bar1, isYellow, 0.5},
                                           Feature{"Bar2_LitGreenBar", Bar2, isGreen, 0.5},
                                           Feature{"L1_LitOrangeLamp", L1, isOrange, 0.35},
                                           Feature{"L2_LitOrangeLamp", L2, isOrange, 0.35},
                                           Feature{"LED1_GreyPushButton", LED1, isGrey, 0.8},
                                           Feature{"LED2_GreyPushButton", LED2, isGrey, 0.8},
                                           Feature{"Block1_DarkWindow", Block1, isDark, 0.4},
                                           Feature{"Block2_YellowCharacters", Block2, isYellow,
                                                   0.12},
                                           Feature{"Block2_DarkGround", Block2, isDark, 0.3}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr const char* sideNames[] = {"left", "right", "top", "bottom"};

QRect lampsBox() {
    return pictureBox(L1).united(pictureBox(L2));
}

// A patch of the bare dark panel, in its left margin well away from every
// display: what the panel looks like where no light reaches it.
QRect barePanel() {
    return {35, 22, 4, 36};
}

// Whether a mask always covers the pixel at p while the panel is idle: the
// displays' masks and the shapes of the middle row. Round masks cover the
// pixels whose centres lie inside their circles.
bool covered(QPoint p) {
    for (const panel::ElementId round : {L1, L2}) {
        const QRect box = pictureBox(round);
        const QPointF c = QRectF(box).center();
        if (std::hypot(p.x() + 0.5 - c.x(), p.y() + 0.5 - c.y()) < box.width() / 2.0) {
            return true;
        }
    }
    for (const panel::ElementId square : {Bar1, Bar2, Block1, Block2}) {
        if (pictureBox(square).contains(p)) {
            return true;
        }
    }
    for (int i = 1; i <= 8; ++i) {
        if (pictureBox(MidLED(i)).contains(p)) {
            return true;
        }
    }
    return false;
}

// How far, in 8-bit levels, the panel just outside a mask may lean towards
// the hue of the display it covers: the sensor's colour noise over a strip of
// a few pixels, and the lens's slight colour fringe along a bright bezel,
// lean by about two.
constexpr double tintAllowed = 3.0;

bool uncovered(QPoint p) {
    return !covered(p);
}

// Around a mask the display does not show: what the mask hides must not spill
// out of its box, or the idle panel would show lit edges. Not even a faint
// ring of the display's colour, too dim to pass for lit, may show round it.
TEST(InstrumentPhoto, LitDisplaysStayInsideTheirMasks) {
    const QRect lamps = lampsBox();
    const struct {
        const char* name;
        QRect box;
        bool (*looks)(QRgb);
        QRgb colour;
    } displays[] = {
        {"Bar1", pictureBox(Bar1), isYellow, qRgb(255, 205, 50)},
        {"Bar2", pictureBox(Bar2), isGreen, qRgb(70, 235, 50)},
        // The two lamps share one ring: each lies partly in the other's box.
        {"L1 and L2", lamps, isOrange, qRgb(255, 140, 40)},
        {"Block1", pictureBox(Block1), isOrangeOrYellow, qRgb(255, 170, 40)},
        {"Block2", pictureBox(Block2), isYellow, qRgb(255, 205, 50)},
    };
    for (const auto& d : displays) {
        const auto strips = stripsAround(d.box, 2);
        for (std::size_t side = 0; side < strips.size(); ++side) {
            EXPECT_LE(share(photo(), strips[side], d.looks), 0.05)
                << d.name << ", " << sideNames[side] << " side";
            EXPECT_LE(tintTowards(photo(), d.colour, strips[side], uncovered, barePanel()),
                      tintAllowed)
                << d.name << ", " << sideNames[side] << " side";
        }
    }
    EXPECT_LE(tintTowards(photo(), qRgb(255, 140, 40), lamps, uncovered, barePanel()), tintAllowed)
        << "the corners of the lamps' box, which their round masks leave open";
}

// The middle row's lamps are always covered: no red shows between or round
// their shapes.
TEST(InstrumentPhoto, NoRedShowsRoundTheMiddleRow) {
    for (int i = 1; i <= 8; ++i) {
        const auto strips = stripsAround(pictureBox(MidLED(i)), 2);
        for (std::size_t side = 0; side < strips.size(); ++side) {
            EXPECT_LE(tintTowards(photo(), qRgb(240, 60, 40), strips[side], uncovered, barePanel()),
                      tintAllowed)
                << "MidLED(" << i << "), " << sideNames[side] << " side";
        }
    }
}

// The bar displays fill their masks: lit close to each side of the box.
TEST(InstrumentPhoto, BarDisplaysReachTheSidesOfTheirMasks) {
    const struct {
        panel::ElementId element;
        bool (*looks)(QRgb);
    } bars[] = {{Bar1, isYellow}, {Bar2, isGreen}};
    for (const auto& bar : bars) {
        const auto edges = edgesOf(pictureBox(bar.element), 2);
        for (std::size_t side = 0; side < edges.size(); ++side) {
            EXPECT_GE(share(photo(), edges[side], bar.looks), 0.5)
                << panel::entry(bar.element).name << ", " << sideNames[side] << " side";
        }
    }
}

// Round things sit in the middle of their round masks.
TEST(InstrumentPhoto, LampsAndPushButtonsAreCentredUnderTheirMasks) {
    const struct {
        const char* name;
        QRect box;
        QRect search; // where to look for the thing
        bool (*looks)(QRgb);
    } things[] = {
        {"LED1", pictureBox(LED1), pictureBox(LED1).adjusted(-5, -5, 5, 5), isGrey},
        {"LED2", pictureBox(LED2), pictureBox(LED2).adjusted(-5, -5, 5, 5), isGrey},
        {"L1 and L2", lampsBox(), lampsBox().adjusted(-3, -3, 3, 3), isOrange},
    };
    for (const auto& t : things) {
        const auto at = centroid(photo(), t.search, t.looks);
        ASSERT_TRUE(at.has_value()) << t.name;
        const QPointF centre(t.box.left() + t.box.width() / 2.0,
                             t.box.top() + t.box.height() / 2.0);
        EXPECT_NEAR(at->x(), centre.x(), 1.0) << t.name;
        EXPECT_NEAR(at->y(), centre.y(), 1.0) << t.name;
    }
    // Each lamp is lit all round its mask's centre.
    for (const panel::ElementId lamp : {L1, L2}) {
        const QRect box = pictureBox(lamp);
        const QRect core(box.left() + 4, box.top() + 4, box.width() - 8, box.height() - 8);
        EXPECT_GE(share(photo(), core, isOrange, true), 0.9) << panel::entry(lamp).name;
    }
}

TEST(InstrumentPhoto, SmallWindowHasItsLitBarAcrossTheUpperPart) {
    const QRect box = pictureBox(Block1);
    const QRect upper(box.left(), box.top(), box.width(), box.height() / 2);
    const QRect lower(box.left(), box.top() + box.height() / 2, box.width(), box.height() / 2);
    EXPECT_GE(share(photo(), upper, isOrangeOrYellow), 0.3);
    EXPECT_GE(share(photo(), lower, isDark), 0.8);
}

// Each shape of the middle row covers one lit segment lamp exactly: lit out
// to the edges of its box, with the darker panel just outside each side.
TEST(InstrumentPhoto, EachMiddleRowShapeCoversASegmentLamp) {
    for (int i = 1; i <= 8; ++i) {
        const QRect box = pictureBox(MidLED(i));
        const double inside = meanLuminance(photo(), box);
        SCOPED_TRACE(testing::Message() << "MidLED(" << i << ")");
        EXPECT_GE(share(photo(), box, isLit), 0.95);
        const auto strips = stripsAround(box, 1);
        const auto edges = edgesOf(box, 0);
        for (std::size_t side = 0; side < 4; ++side) {
            EXPECT_LE(meanLuminance(photo(), strips[side]), 0.6 * inside)
                << "outside the " << sideNames[side] << " side";
            EXPECT_GE(meanLuminance(photo(), edges[side]), 0.8 * inside)
                << "at the " << sideNames[side] << " edge";
        }
    }
}

// The bottom row lies over the dark strip: a button under each lamp from the
// second to the seventh place, the strip's empty ends under the outer two.
TEST(InstrumentPhoto, BottomRowLiesOverTheStripOfButtons) {
    std::vector<int> byPlace{1, 2, 3, 4, 5, 6, 7, 8};
    std::sort(byPlace.begin(), byPlace.end(), [](int a, int b) {
        return pictureBox(GndLED(a)).left() < pictureBox(GndLED(b)).left();
    });
    for (std::size_t place = 0; place < byPlace.size(); ++place) {
        const int index = byPlace[place];
        const QRect box = pictureBox(GndLED(index));
        // The lamp's circle: 15 pixels across, 1 pixel below the box's top.
        const QRect circle(box.left(), box.top() + 1, box.width(), box.width());
        const QRect centre(circle.center().x() - 2, circle.center().y() - 2, 5, 5);
        const double corners =
            (meanLuminance(photo(), QRect(circle.left(), circle.top(), 2, 2)) +
             meanLuminance(photo(), QRect(circle.right() - 1, circle.top(), 2, 2)) +
             meanLuminance(photo(), QRect(circle.left(), circle.bottom() - 1, 2, 2)) +
             meanLuminance(photo(), QRect(circle.right() - 1, circle.bottom() - 1, 2, 2))) /
            4;
        const bool button = place >= 1 && place <= 6;
        SCOPED_TRACE(testing::Message() << "GndLED(" << index << ") at place " << place + 1);
        EXPECT_LE(meanLuminance(photo(), box), 75.0) << "the strip is dark";
        if (button) {
            EXPECT_GE(meanLuminance(photo(), centre), corners + 15) << "a button shows";
        } else {
            EXPECT_GE(share(photo(), circle, isDark), 0.8) << "the strip's empty end";
            EXPECT_LE(std::abs(meanLuminance(photo(), centre) - corners), 8.0) << "no button";
        }
    }
}

// The casing above and below the display panel: dark olive, lit from above,
// with the fine noise of a camera's sensor.
TEST(InstrumentPhoto, CasingIsDarkOliveLitFromAboveWithSensorNoise) {
    const QRect above(60, 4, 120, 4);    // between the casing's top edge and the panel
    const QRect between(60, 75, 120, 6); // between the panel and the strip
    for (const QRect& band : {above, between}) {
        double r = 0, g = 0, b = 0;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x) {
                const QRgb c = photo().pixel(x, y);
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
            }
        }
        const double n = band.width() * band.height();
        SCOPED_TRACE(testing::Message() << "rows " << band.top() << " to " << band.bottom());
        EXPECT_GE(g / n, r / n) << "olive: green leads";
        EXPECT_GE(r / n, b / n + 12) << "olive: little blue";
        EXPECT_GE(meanLuminance(photo(), band), 35.0);
        EXPECT_LE(meanLuminance(photo(), band), 140.0);
    }
    EXPECT_GT(meanLuminance(photo(), above), meanLuminance(photo(), between) + 5);

    double step = 0;
    int count = 0;
    for (int y = between.top(); y <= between.bottom(); ++y) {
        for (int x = between.left(); x < between.right(); ++x) {
            step += std::abs(luminance(photo().pixel(x + 1, y)) - luminance(photo().pixel(x, y)));
            ++count;
        }
    }
    EXPECT_GE(step / count, 1.0) << "noise between neighbours";
    EXPECT_LE(step / count, 10.0) << "fine, not coarse";
}

} // namespace
