// The photograph between the densities it is compiled in at: which one a
// scale draws from, and the area average that brings it to the screen's
// pixels with the rectangle shapes' outlines kept sharp.
#include "panel/PictureReduction.h"
#include "panel/Layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

using namespace panel;

// A grey picture: each word holds the value in all three channels.
Pixels grey(int width, int height, const std::vector<int>& values) {
    Pixels p{width, height, {}};
    for (int v : values) {
        const auto c = static_cast<std::uint32_t>(v);
        p.words.push_back(c << 16 | c << 8 | c);
    }
    return p;
}

std::vector<int> blueChannel(const Pixels& p) {
    std::vector<int> values;
    for (std::uint32_t w : p.words) {
        values.push_back(static_cast<int>(w & 0xFFu));
    }
    return values;
}

struct Resize {
    const char* what;
    Pixels source;
    int sourceScale;
    Rect place;
    double scale;
    std::vector<int> expected;
};

void PrintTo(const Resize& r, std::ostream* os) {
    *os << r.what;
}

class AreaAverage : public testing::TestWithParam<Resize> {};

TEST_P(AreaAverage, AveragesTheAreaEachDevicePixelCovers) {
    const Resize& r = GetParam();
    const Pixels out = reducePicture(r.source, r.sourceScale, r.place, r.scale, {});
    const Rect device = deviceBox(r.place, r.scale);
    EXPECT_EQ(out.width, device.width);
    EXPECT_EQ(out.height, device.height);
    EXPECT_EQ(blueChannel(out), r.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, AreaAverage,
    testing::Values(
        Resize{"the same density is a copy", grey(2, 1, {7, 9}), 1, {0, 0, 2, 1}, 1, {7, 9}},
        Resize{"twice the density makes squares, no blur",
               grey(2, 1, {10, 200}),
               1,
               {0, 0, 2, 1},
               2,
               {10, 10, 200, 200, 10, 10, 200, 200}},
        Resize{"half the density averages squares",
               grey(2, 2, {0, 100, 200, 60}),
               2,
               {0, 0, 1, 1},
               1,
               {90}},
        // Four source pixels into three device pixels: each covers 4/3 of one.
        Resize{"three quarters weighs the overlaps",
               grey(4, 4, {0, 120, 240, 60, 0, 120, 240, 60, 0, 120, 240, 60, 0, 120, 240, 60}),
               4,
               {0, 0, 1, 1},
               3,
               {30, 180, 105, 30, 180, 105, 30, 180, 105}},
        // Two into three: the middle one straddles both halves.
        Resize{"one and a half times blends at the seam",
               grey(2, 2, {0, 90, 0, 90}),
               2,
               {0, 0, 1, 1},
               3,
               {0, 45, 90, 0, 45, 90, 0, 45, 90}}),
    [](const testing::TestParamInfo<Resize>& info) { return "case" + std::to_string(info.index); });

TEST(AreaAverage, KeepsThePicturesMeanBrightness) {
    std::vector<int> values(24 * 12);
    std::iota(values.begin(), values.end(), 0);
    for (int& v : values) {
        v = (v * 37) % 256;
    }
    const Pixels out = reducePicture(grey(24, 12, values), 2, {0, 0, 12, 6}, 1.5, {});
    const auto mean = [](const std::vector<int>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    };
    EXPECT_NEAR(mean(blueChannel(out)), mean(values), 1.0);
}

// Each channel is averaged on its own and stays in its place: a picture of
// one colour is that colour at any scale, and opaque.
TEST(AreaAverage, KeepsEachChannelInItsPlace) {
    constexpr std::uint32_t orange = 0x00C86414; // red 200, green 100, blue 20
    const Pixels source{4, 4, std::vector<std::uint32_t>(16, orange)};
    for (const double scale : {1.0, 1.5, 2.5}) {
        const Pixels out = reducePicture(source, 2, {0, 0, 2, 2}, scale, {});
        ASSERT_FALSE(out.words.empty()) << scale;
        for (const std::uint32_t w : out.words) {
            EXPECT_EQ(w, 0xFF000000u | orange) << "at " << scale << "x";
        }
    }
}

// A lit square under a mask's box: reduced to 1.5x, the pixels beside the
// box take nothing of it, and those inside nothing of what lies around.
TEST(SharpOutlines, NothingUnderABoxShowsBesideIt) {
    // 8 x 8 pixels at 2x (4 x 4 logical); the box is the logical pixels 1 to 2.
    std::vector<int> values(64, 10);
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) {
            values[static_cast<std::size_t>(y * 8 + x)] = 250;
        }
    }
    const Rect place{0, 0, 4, 4};
    const Rect box{1, 1, 2, 2};
    const Pixels sharp = reducePicture(grey(8, 8, values), 2, place, 1.5, {box});
    const Pixels soft = reducePicture(grey(8, 8, values), 2, place, 1.5, {});
    const Rect device = deviceBox(box, 1.5);
    bool softBleeds = false;
    for (int y = 0; y < sharp.height; ++y) {
        for (int x = 0; x < sharp.width; ++x) {
            const bool inside =
                x >= device.left && x < device.right() && y >= device.top && y < device.bottom();
            const auto at = static_cast<std::size_t>(y * sharp.width + x);
            EXPECT_EQ(blueChannel(sharp)[at], inside ? 250 : 10) << x << "," << y;
            softBleeds = softBleeds || (!inside && blueChannel(soft)[at] != 10);
        }
    }
    EXPECT_TRUE(softBleeds) << "the fixture must be one where plain averaging bleeds";
}

TEST(PictureScale, TakesTheSmallestAtOrAboveTheScaleElseTheLargest) {
    const std::array scales{2, 1, 3};
    for (const auto& [scale, expected] : std::vector<std::pair<double, int>>{
             {1, 1}, {1.25, 2}, {1.5, 2}, {2, 2}, {2.5, 3}, {3, 3}, {4, 3}}) {
        EXPECT_EQ(pictureScaleFor(scale, scales), expected) << scale;
    }
    const std::array only{1};
    EXPECT_EQ(pictureScaleFor(2, only), 1);
    EXPECT_EQ(pictureScaleFor(0.5, only), 1);
    EXPECT_THROW(pictureScaleFor(1, std::span<const int>{}), std::invalid_argument);
}

TEST(PictureScale, TheMasksAreTheRectangleShapes) {
    const std::vector<Rect> boxes = rectangleShapeBoxes();
    EXPECT_EQ(boxes.size(), 12u); // Block1, Block2, Bar1, Bar2 and the eight middle lamps
    EXPECT_EQ(boxes.front(), pixelBox(names::Block2));
}

} // namespace
