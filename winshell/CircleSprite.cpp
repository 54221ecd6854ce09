#include "CircleSprite.h"

#include <cstdint>

namespace {

// Samples per pixel along each axis: 16 x 16 gives 257 levels of coverage,
// more than the 8-bit alpha can show.
constexpr int samples = 16;

// The share of the pixel at x, y that the circle covers, from 0 to 1.
double coverage(int x, int y, double centreX, double centreY, double radius) {
    const double r2 = radius * radius;
    int inside = 0;
    for (int sy = 0; sy < samples; ++sy) {
        const double dy = y + (sy + 0.5) / samples - centreY;
        for (int sx = 0; sx < samples; ++sx) {
            const double dx = x + (sx + 0.5) / samples - centreX;
            if (dx * dx + dy * dy <= r2) {
                ++inside;
            }
        }
    }
    return static_cast<double>(inside) / (samples * samples);
}

} // namespace

CircleSprite::CircleSprite(int width, int height, double centreX, double centreY, double radius,
                           COLORREF colour)
    : bitmap_(width, height) {
    std::uint32_t* pixels = bitmap_.pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double a = coverage(x, y, centreX, centreY, radius);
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
