/*
 * Computes a circle's pixels once in the constructor, from the share of each pixel it covers, and
 * afterwards only blends the finished bitmap onto a target.
 */
#include "CircleSprite.h"

#include "panel/CircleCoverage.h"

#include <cstdint>

CircleSprite::CircleSprite(int width, int height, double centreX, double centreY, double radius,
                           COLORREF colour)
    : bitmap_(width, height) {
    std::uint32_t* pixels = bitmap_.pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double a = panel::circleCoverage(x, y, centreX, centreY, radius);
            // Blending with AC_SRC_ALPHA expects colours already multiplied by alpha. At half
            // coverage, alpha 255 becomes 128 and a channel of 200 becomes 100.
            const auto premultiplied = [a](int c) {
                return static_cast<std::uint32_t>(c * a + 0.5);
            };
            pixels[y * width + x] =
                premultiplied(255) << 24 | premultiplied(GetRValue(colour)) << 16 |
                premultiplied(GetGValue(colour)) << 8 | premultiplied(GetBValue(colour));
        }
    }
    GdiFlush();
}

void CircleSprite::draw(HDC target, int left, int top) const {
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(target, left, top, bitmap_.width(), bitmap_.height(), bitmap_.dc(), 0, 0,
                  bitmap_.width(), bitmap_.height(), blend);
}
