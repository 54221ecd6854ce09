// The photograph at other densities: which variant a scale takes, and the
// area average that brings it to the exact size.
#include "AreaResampler.h"
#include "Photograph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

using Picture = AreaResampler::Picture;

// A picture whose three channels all hold the given values, row by row.
Picture grey(int width, int height, const std::vector<int>& values) {
    // The number of values is not checked against width times height, so a list that is too short
    // gives a picture with missing samples, which the rejection test relies on.
    Picture p{width, height, {}};
    for (int v : values) {
        for (int c = 0; c < 3; ++c) {
            p.samples.push_back(static_cast<std::uint8_t>(v));
        }
    }
    return p;
}

// Takes samples 0, 3, 6 and so on, one for each pixel. As grey() writes every value three times, a
// single channel is enough to compare with a plain list.
std::vector<int> firstChannel(const Picture& p) {
    std::vector<int> values;
    for (std::size_t i = 0; i < p.samples.size(); i += 3) {
        values.push_back(p.samples[i]);
    }
    return values;
}

struct Resize {
    const char* what;
    Picture source;
    int width;
    int height;
    std::vector<int> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Resize; without it a failing case would be shown as raw bytes.
void PrintTo(const Resize& r, std::ostream* os) {
    *os << r.what;
}

class AreaResamplerCases : public testing::TestWithParam<Resize> {};

TEST_P(AreaResamplerCases, AveragesTheAreaEachPixelCovers) {
    const Resize& r = GetParam();
    const Picture out = AreaResampler::resample(r.source, r.width, r.height);
    EXPECT_EQ(out.width, r.width);
    EXPECT_EQ(out.height, r.height);
    EXPECT_EQ(firstChannel(out), r.expected) << r.what;
}

// For three quarters, the first pixel is (0 + 120/3) / (4/3) = 30, the second (120 * 2/3 + 240 *
// 2/3) / (4/3) = 180 and the third (240/3 + 60) / (4/3) = 105. The cases are named by index
// because test names may not hold the spaces of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AreaResamplerCases,
    testing::Values(
        Resize{"the same size is a copy", grey(2, 1, {7, 9}), 2, 1, {7, 9}},
        Resize{"twice the size makes squares, no blur",
               grey(2, 1, {10, 200}),
               4,
               2,
               {10, 10, 200, 200, 10, 10, 200, 200}},
        Resize{"half the size averages squares", grey(2, 2, {0, 100, 200, 60}), 1, 1, {90}},
        // Four pixels into three: each new one covers 4/3 of an old one.
        Resize{"three quarters weighs the overlaps",
               grey(4, 1, {0, 120, 240, 60}),
               3,
               1,
               {30, 180, 105}},
        // Two into three: the middle one straddles both halves.
        Resize{"one and a half times blends at the seam", grey(2, 1, {0, 90}), 3, 1, {0, 45, 90}}),
    [](const testing::TestParamInfo<Resize>& info) { return "case" + std::to_string(info.index); });

TEST(AreaResampler, KeepsThePicturesMeanBrightness) {
    std::vector<int> values(24 * 10);
    std::iota(values.begin(), values.end(), 0);
    for (int& v : values) {
        // 37 is odd, so the 240 values stay distinct modulo 256 while neighbours differ strongly:
        // 0, 37, 74 and so on.
        v = (v * 37) % 256;
    }
    const Picture source = grey(24, 10, values);
    // Neither 24/17 nor 10/7 is whole, so pixels straddle their neighbours on both axes.
    const Picture out = AreaResampler::resample(source, 17, 7);
    const auto mean = [](const Picture& p) {
        // The 0.0 makes the sum a double; with an integer 0 the division would drop the fraction.
        return std::accumulate(p.samples.begin(), p.samples.end(), 0.0) / p.samples.size();
    };
    EXPECT_NEAR(mean(out), mean(source), 1.0);
}

TEST(AreaResampler, RejectsAPictureWithoutPixelsOrSize) {
    // Four pixels need twelve samples and three values give only nine. The next line has a
    // complete source but asks for zero width.
    EXPECT_THROW(AreaResampler::resample(grey(2, 2, {1, 2, 3}), 1, 1), std::invalid_argument);
    EXPECT_THROW(AreaResampler::resample(grey(1, 1, {1}), 0, 1), std::invalid_argument);
}

struct Choice {
    double scale;
    int variant;
};

void PrintTo(const Choice& c, std::ostream* os) {
    *os << "scale " << c.scale;
}

class PhotographVariantChoice : public testing::TestWithParam<Choice> {};

// The smallest variant at or above the scale, else the largest there is.
TEST_P(PhotographVariantChoice, TakesTheSmallestAtOrAboveTheScale) {
    // Listed out of order, so that taking the first one large enough fails: scale 1 would get 2.
    const PhotographVariant variants[] = {{2, 202}, {1, 201}, {3, 203}};
    EXPECT_EQ(Photograph::variantFor(GetParam().scale, variants).scale, GetParam().variant);
}

INSTANTIATE_TEST_SUITE_P(Scales, PhotographVariantChoice,
                         testing::Values(Choice{1, 1}, Choice{1.25, 2}, Choice{1.5, 2},
                                         Choice{2, 2}, Choice{2.5, 3}, Choice{3, 3}, Choice{4, 3}));

TEST(PhotographVariantChoiceAlone, TheOnlyVariantServesEveryScale) {
    const PhotographVariant variants[] = {{1, 201}};
    // Scale 2 is above the only variant and falls back to the largest; 0.5 is below it.
    EXPECT_EQ(Photograph::variantFor(2, variants).scale, 1);
    EXPECT_EQ(Photograph::variantFor(0.5, variants).scale, 1);
}

} // namespace
