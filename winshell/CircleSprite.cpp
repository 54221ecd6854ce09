#include "CircleSprite.h"

#include <cstdint>
#include <stdexcept>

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
    : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) {
        throw std::runtime_error("cannot make a circle's bitmap");
    }
    auto* pixels = static_cast<std::uint32_t*>(bits);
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
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
}

CircleSprite::CircleSprite(CircleSprite&& other) noexcept
    : width_(other.width_), height_(other.height_), dc_(other.dc_), bitmap_(other.bitmap_),
      previous_(other.previous_) {
    other.dc_ = nullptr;
    other.bitmap_ = nullptr;
}

CircleSprite::~CircleSprite() {
    if (dc_ != nullptr) {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
    }
}

void CircleSprite::draw(HDC target, int left, int top) const {
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(target, left, top, width_, height_, dc_, 0, 0, width_, height_, blend);
}
