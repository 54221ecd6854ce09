// The smoothed circle's coverage: a pixel wholly inside counts whole, one
// wholly outside not at all, and over a grid of pixels the coverage adds up
// to the circle's area and is centred where the circle is, wherever its
// centre falls within a pixel.
#include "panel/CircleCoverage.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TEST(CircleCoverage, APixelInsideCountsWholeAndOneOutsideNotAtAll) {
    EXPECT_EQ(panel::circleCoverage(10, 10, 10.5, 10.5, 3), 1.0);
    EXPECT_EQ(panel::circleCoverage(14, 10, 10.5, 10.5, 3), 0.0);
    // The pixel whose corner is the centre of a circle far larger than it.
    EXPECT_EQ(panel::circleCoverage(10, 10, 10, 10, 100), 1.0);
    EXPECT_EQ(panel::circleCoverage(10, 10, 10, 10, 0), 0.0);
}

TEST(CircleCoverage, OverAGridItAddsUpToTheAreaCentredOnTheCircle) {
    const struct {
        double centreX;
        double centreY;
        double radius;
    } cases[] = {{12, 12, 7.5}, {11.37, 12.71, 6.13}, {12.9, 11.1, 9.6}, {12.5, 12.5, 0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "centre " << c.centreX << ", " << c.centreY << ", radius " << c.radius);
        double area = 0;
        double x = 0;
        double y = 0;
        for (int row = 0; row < 24; ++row) {
            for (int column = 0; column < 24; ++column) {
                const double share =
                    panel::circleCoverage(column, row, c.centreX, c.centreY, c.radius);
                area += share;
                x += share * (column + 0.5);
                y += share * (row + 0.5);
            }
        }
        const double exact = std::numbers::pi * c.radius * c.radius;
        EXPECT_NEAR(area, exact, 0.01 * exact + 0.03);
        EXPECT_NEAR(x / area, c.centreX, 0.01);
        EXPECT_NEAR(y / area, c.centreY, 0.01);
    }
}

} // namespace
