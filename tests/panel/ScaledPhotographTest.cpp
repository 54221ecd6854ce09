// The photograph as a window draws it at its scale: the compiled-in pixels
// where there are some for that scale, else a picture made for the screen's
// own pixels from the next larger density.
#include "panel/ScaledPhotograph.h"
#include "panel/Layout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

using namespace panel;

// The mean of one channel over a picture.
double meanOf(const ScaledPhotograph& p, int shift) {
    const std::size_t count = static_cast<std::size_t>(p.width()) * p.height();
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += (p.words()[i] >> shift) & 0xFFu;
    }
    return sum / static_cast<double>(count);
}

TEST(ScaledPhotograph, AtACompiledInScaleIsThosePixels) {
    for (const int scale : {1, 2, 3}) {
        const ScaledPhotograph p(scale);
        EXPECT_TRUE(p.compiledIn()) << scale;
        EXPECT_EQ(p.width(), 240 * scale) << scale;
        EXPECT_EQ(p.height(), 103 * scale) << scale;
    }
}

// Between the densities (and above them) the picture fills the photograph's
// device box at that scale, opaque, and shows the same scene: its colours
// on average those of the natural-size picture.
TEST(ScaledPhotograph, BetweenScalesFillsTheDeviceBoxWithTheSameScene) {
    const ScaledPhotograph natural(1);
    for (const double scale : {1.25, 1.5, 2.5, 3.5}) {
        const ScaledPhotograph p(scale);
        const Rect box = deviceBox(pixelBox(names::Image3), scale);
        EXPECT_FALSE(p.compiledIn()) << scale;
        ASSERT_EQ(p.width(), box.width) << scale;
        ASSERT_EQ(p.height(), box.height) << scale;
        const std::size_t count = static_cast<std::size_t>(p.width()) * p.height();
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(p.words()[i] >> 24, 0xFFu) << "word " << i << " at " << scale << "x";
        }
        for (const int shift : {16, 8, 0}) {
            EXPECT_NEAR(meanOf(p, shift), meanOf(natural, shift), 2.0)
                << "channel at bit " << shift << ", " << scale << "x";
        }
    }
}

} // namespace
