// The committed photographs, at 1x and at the finer 2x and 3x, show each of
// the instrument's features where the element table places the shape that
// lies over it. Boxes are written in picture pixels of the 1x picture and
// checked over the pixels that cover them at each scale.

#include "BoxStats.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace assets_test;
using namespace panel::names;

constexpr int scales[] = {1, 2, 3};

QString fileName(int scale) {
    return scale == 1 ? QStringLiteral("instrument.png")
                      : QStringLiteral("instrument@%1x.png").arg(scale);
}

const QImage& photoAt(int scale) {
    static const std::array<QImage, 3> images = [] {
        std::array<QImage, 3> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = QImage(assetPath(fileName(scales[i]))).convertToFormat(QImage::Format_RGB32);
        }
        return all;
    }();
    return images[static_cast<std::size_t>(scale - 1)];
}

// The scale of the variant under test, for the checks below.
int scale = 1;

const QImage& photo() {
    return photoAt(scale);
}

// The pixels of the variant under test that cover a box of the 1x picture.
QRect at(const QRect& box) {
    return {box.left() * scale, box.top() * scale, box.width() * scale, box.height() * scale};
}

std::array<QRect, 4> at(const std::array<QRect, 4>& boxes) {
    return {at(boxes[0]), at(boxes[1]), at(boxes[2]), at(boxes[3])};
}

QPointF at(QPointF p) {
    return p * scale;
}

// The 1x picture pixel under a pixel of the variant under test.
QPoint pictureAt(QPoint p) {
    return {p.x() / scale, p.y() / scale};
}

// Runs the checks once for each variant.
class EveryScale : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { scale = GetParam(); }
    void TearDown() override { scale = 1; }
};

std::string scaleName(const ::testing::TestParamInfo<int>& info) {
    return "at" + std::to_string(info.param) + "x";
}

TEST_P(EveryScale, IsA24BitRgbPngOfThePicturesSizeTimesItsScale) {
    QFile file(assetPath(fileName(scale)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(33);
    ASSERT_EQ(head.size(), 33);
    EXPECT_EQ(head.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(head.mid(12, 4), QByteArray("IHDR"));
    const auto byte = [&](int i) { return static_cast<unsigned char>(head[i]); };
    const int width = (byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19);
    const int height = (byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23);
    const panel::Rect picture = panel::toPixels(panel::entry(Image3).box);
    EXPECT_EQ(width, picture.width * scale);
    EXPECT_EQ(height, picture.height * scale);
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

class UnderMask : public ::testing::TestWithParam<std::tuple<Feature, int>> {};

TEST_P(UnderMask, ShowsItsFeature) {
    const Feature& f = std::get<0>(GetParam());
    scale = std::get<1>(GetParam());
    const bool round = panel::entry(f.element).form == panel::Form::Circle;
    const QRect box = at(pictureBox(f.element));
    EXPECT_GE(share(photo(), box, f.looks, round), f.minShare)
        << "in the box " << box.x() << "," << box.y();
    scale = 1;
}

INSTANTIATE_TEST_SUITE_P(
    InstrumentPhoto, UnderMask,
    ::testing::Combine(::testing::Values(Feature{"Bar1_LitYellowBar", Bar1, isYellow, 0.5},
                                         Feature{"Bar2_LitGreenBar", Bar2, isGreen, 0.5},
                                         Feature{"L1_LitOrangeLamp", L1, isOrange, 0.35},
                                         Feature{"L2_LitOrangeLamp", L2, isOrange, 0.35},
                                         Feature{"LED1_GreyPushButton", LED1, isGrey, 0.8},
                                         Feature{"LED2_GreyPushButton", LED2, isGrey, 0.8},
                                         Feature{"Block1_DarkWindow", Block1, isDark, 0.4},
                                         Feature{"Block2_YellowCharacters", Block2, isYellow, 0.12},
                                         Feature{"Block2_DarkGround", Block2, isDark, 0.3}),
                       ::testing::ValuesIn(scales)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_at" +
               std::to_string(std::get<1>(info.param)) + "x";
    });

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
bool coveredInPicture(QPoint p) {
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
    return !coveredInPicture(pictureAt(p));
}

// Around a mask the display does not show: what the mask hides must not spill
// out of its box, or the idle panel would show lit edges. Not even a faint
// ring of the display's colour, too dim to pass for lit, may show round it.
TEST_P(EveryScale, LitDisplaysStayInsideTheirMasks) {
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
        const auto strips = at(stripsAround(d.box, 2));
        for (std::size_t side = 0; side < strips.size(); ++side) {
            EXPECT_LE(share(photo(), strips[side], d.looks), 0.05)
                << d.name << ", " << sideNames[side] << " side";
            EXPECT_LE(tintTowards(photo(), d.colour, strips[side], uncovered, at(barePanel())),
                      tintAllowed)
                << d.name << ", " << sideNames[side] << " side";
        }
    }
    EXPECT_LE(tintTowards(photo(), qRgb(255, 140, 40), at(lamps), uncovered, at(barePanel())),
              tintAllowed)
        << "the corners of the lamps' box, which their round masks leave open";
}

// The middle row's lamps are always covered: no red shows between or round
// their shapes.
TEST_P(EveryScale, NoRedShowsRoundTheMiddleRow) {
    for (int i = 1; i <= 8; ++i) {
        const auto strips = at(stripsAround(pictureBox(MidLED(i)), 2));
        for (std::size_t side = 0; side < strips.size(); ++side) {
            EXPECT_LE(
                tintTowards(photo(), qRgb(240, 60, 40), strips[side], uncovered, at(barePanel())),
                tintAllowed)
                << "MidLED(" << i << "), " << sideNames[side] << " side";
        }
    }
}

// The bar displays fill their masks: lit close to each side of the box.
TEST_P(EveryScale, BarDisplaysReachTheSidesOfTheirMasks) {
    const struct {
        panel::ElementId element;
        bool (*looks)(QRgb);
    } bars[] = {{Bar1, isYellow}, {Bar2, isGreen}};
    for (const auto& bar : bars) {
        const auto edges = at(edgesOf(pictureBox(bar.element), 2));
        for (std::size_t side = 0; side < edges.size(); ++side) {
            EXPECT_GE(share(photo(), edges[side], bar.looks), 0.5)
                << panel::entry(bar.element).name << ", " << sideNames[side] << " side";
        }
    }
}

// Round things sit in the middle of their round masks.
TEST_P(EveryScale, LampsAndPushButtonsAreCentredUnderTheirMasks) {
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
        const auto found = centroid(photo(), at(t.search), t.looks);
        ASSERT_TRUE(found.has_value()) << t.name;
        const QPointF centre =
            at(QPointF(t.box.left() + t.box.width() / 2.0, t.box.top() + t.box.height() / 2.0));
        EXPECT_NEAR(found->x(), centre.x(), 1.0 * scale) << t.name;
        EXPECT_NEAR(found->y(), centre.y(), 1.0 * scale) << t.name;
    }
    // Each lamp is lit all round its mask's centre.
    for (const panel::ElementId lamp : {L1, L2}) {
        const QRect box = pictureBox(lamp);
        const QRect core(box.left() + 4, box.top() + 4, box.width() - 8, box.height() - 8);
        EXPECT_GE(share(photo(), at(core), isOrange, true), 0.9) << panel::entry(lamp).name;
    }
}

TEST_P(EveryScale, SmallWindowHasItsLitBarAcrossTheUpperPart) {
    const QRect box = pictureBox(Block1);
    const QRect upper(box.left(), box.top(), box.width(), box.height() / 2);
    const QRect lower(box.left(), box.top() + box.height() / 2, box.width(), box.height() / 2);
    EXPECT_GE(share(photo(), at(upper), isOrangeOrYellow), 0.3);
    EXPECT_GE(share(photo(), at(lower), isDark), 0.8);
}

// Each shape of the middle row covers one lit segment lamp exactly: lit out
// to the edges of its box, with the darker panel just outside each side.
TEST_P(EveryScale, EachMiddleRowShapeCoversASegmentLamp) {
    for (int i = 1; i <= 8; ++i) {
        const QRect box = pictureBox(MidLED(i));
        const double inside = meanLuminance(photo(), at(box));
        SCOPED_TRACE(testing::Message() << "MidLED(" << i << ")");
        EXPECT_GE(share(photo(), at(box), isLit), 0.95);
        const auto strips = at(stripsAround(box, 1));
        const auto edges = at(edgesOf(box, 0));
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
TEST_P(EveryScale, BottomRowLiesOverTheStripOfButtons) {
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
            (meanLuminance(photo(), at(QRect(circle.left(), circle.top(), 2, 2))) +
             meanLuminance(photo(), at(QRect(circle.right() - 1, circle.top(), 2, 2))) +
             meanLuminance(photo(), at(QRect(circle.left(), circle.bottom() - 1, 2, 2))) +
             meanLuminance(photo(), at(QRect(circle.right() - 1, circle.bottom() - 1, 2, 2)))) /
            4;
        const bool button = place >= 1 && place <= 6;
        SCOPED_TRACE(testing::Message() << "GndLED(" << index << ") at place " << place + 1);
        EXPECT_LE(meanLuminance(photo(), at(box)), 75.0) << "the strip is dark";
        if (button) {
            EXPECT_GE(meanLuminance(photo(), at(centre)), corners + 15) << "a button shows";
        } else {
            EXPECT_GE(share(photo(), at(circle), isDark), 0.8) << "the strip's empty end";
            EXPECT_LE(std::abs(meanLuminance(photo(), at(centre)) - corners), 8.0) << "no button";
        }
    }
}

// The casing above and below the display panel: dark olive, lit from above,
// with the fine noise of a camera's sensor.
TEST_P(EveryScale, CasingIsDarkOliveLitFromAboveWithSensorNoise) {
    const QRect above = at({60, 4, 120, 4});    // between the casing's top edge and the panel
    const QRect between = at({60, 75, 120, 6}); // between the panel and the strip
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

INSTANTIATE_TEST_SUITE_P(InstrumentPhoto, EveryScale, ::testing::ValuesIn(scales), scaleName);

// Mean difference of neighbouring pixels across a box, in 8-bit levels per
// 1x picture pixel: how sharp the edges there are.
double edgeContrast(const QImage& image, const QRect& box, int pixelsPerPicturePixel) {
    double sum = 0;
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x < box.right(); ++x) {
            sum += std::abs(luminance(image.pixel(x + 1, y)) - luminance(image.pixel(x, y)));
            ++n;
        }
    }
    return sum / n * pixelsPerPicturePixel;
}

// The mean of each scale x scale block: the variant as a 1x picture.
QImage reducedTo1x(const QImage& image, int by) {
    QImage out(image.width() / by, image.height() / by, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < by; ++j) {
                for (int i = 0; i < by; ++i) {
                    const QRgb c = image.pixel(x * by + i, y * by + j);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            }
            const int n = by * by;
            out.setPixel(x, y, qRgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n));
        }
    }
    return out;
}

class FinerVariant : public ::testing::TestWithParam<int> {};

// Reduced to 1x, a finer variant is the 1x picture but for the noise of the
// sensor and the sharper lens: the same things in the same places.
TEST_P(FinerVariant, ReducedTo1xIsThe1xPicture) {
    const int s = GetParam();
    const QImage reduced = reducedTo1x(photoAt(s), s);
    const QImage& one = photoAt(1);
    ASSERT_EQ(reduced.size(), one.size());
    double sum = 0;
    int far = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const double d = std::abs(luminance(reduced.pixel(x, y)) - luminance(one.pixel(x, y)));
            sum += d;
            far += d > 40 ? 1 : 0;
        }
    }
    EXPECT_LE(sum / (one.width() * one.height()), 6.0) << "mean difference in levels";
    EXPECT_LE(far, one.width() * one.height() / 200) << "pixels far from the 1x picture";
}

// Not an enlargement: across the readout's segments and the casing's rim its
// edges are sharper than those of the 1x picture smoothly enlarged to its size.
TEST_P(FinerVariant, SharperThanThe1xPictureEnlarged) {
    const int s = GetParam();
    const QImage& fine = photoAt(s);
    const QImage enlarged =
        photoAt(1).scaled(fine.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const struct {
        const char* name;
        QRect box;
    } places[] = {
        {"the readout", pictureBox(Block2)},
        {"the green bar", pictureBox(Bar2)},
        {"the casing's left rim", QRect(0, 40, 12, 20)},
    };
    for (const auto& place : places) {
        const QRect box(place.box.topLeft() * s, place.box.size() * s);
        EXPECT_GE(edgeContrast(fine, box, s), 1.25 * edgeContrast(enlarged, box, s)) << place.name;
    }
}

INSTANTIATE_TEST_SUITE_P(InstrumentPhoto, FinerVariant, ::testing::Values(2, 3), scaleName);

} // namespace
