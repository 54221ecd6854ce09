// A smooth circle as it comes out on the screen: laid over black, each
// pixel's brightness is the share of it that the circle covers. However the
// rim is smoothed, the ink adds up to the circle's area and is centred where
// the circle is; a large circle shows a bias of a fraction of a pixel's worth
// at every rim pixel as a whole pixel or more.
#include "CircleSprite.h"
#include "MemoryBitmap.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <numbers>

namespace {

struct Ink {
    double area = 0;
    double centreX = 0;
    double centreY = 0;
};

// A white circle laid over black, as the window lays its sprites.
Ink inkOf(int size, double centreX, double centreY, double radius) {
    const CircleSprite sprite(size, size, centreX, centreY, radius, RGB(255, 255, 255));
    MemoryBitmap screen(size, size);
    PatBlt(screen.dc(), 0, 0, size, size, BLACKNESS);
    sprite.draw(screen.dc(), 0, 0);
    GdiFlush();
    Ink ink;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Any channel: the circle is white.
            const double share = (screen.pixels()[y * size + x] & 0xFF) / 255.0;
            ink.area += share;
            ink.centreX += share * (x + 0.5);
            ink.centreY += share * (y + 0.5);
        }
    }
    ink.centreX /= ink.area;
    ink.centreY /= ink.area;
    return ink;
}

TEST(CircleSprite, TheInkOfACircleIsItsAreaCentredOnIt) {
    const struct {
        double centreX;
        double centreY;
        double radius;
    } cases[] = {{110, 110, 100}, {111.37, 109.71, 100.13}, {112.9, 111.1, 104.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "centre " << c.centreX << ", " << c.centreY << ", radius " << c.radius);
        const Ink ink = inkOf(224, c.centreX, c.centreY, c.radius);
        EXPECT_NEAR(ink.area, std::numbers::pi * c.radius * c.radius, 0.5);
        EXPECT_NEAR(ink.centreX, c.centreX, 0.01);
        EXPECT_NEAR(ink.centreY, c.centreY, 0.01);
    }
}

} // namespace
