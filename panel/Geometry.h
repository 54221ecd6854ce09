#pragma once

// The panel's geometry: boxes, points and sizes in twips, whole pixels or
// device pixels, and the step from twips to pixels.

#include <iosfwd>

namespace panel {

// 1440 twips make an inch; at 96 dots per inch a pixel is 15 twips.
inline constexpr int twipsPerPixel = 15;

// Left, top, width and height from the client area's top-left corner: in
// twips in the element table, in whole pixels once converted (toPixels), in
// device pixels at a scale (deviceBox, Layout.h).
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool intersects(const Rect& other) const {
        return !empty() && !other.empty() && left < other.right() && other.left < right() &&
               top < other.bottom() && other.top < bottom();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A twip length in whole pixels, rounded to the nearest (325 twips -> 22).
constexpr int twipsToPixels(int twips) {
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

constexpr Rect toPixels(const Rect& twips) {
    return {twipsToPixels(twips.left), twipsToPixels(twips.top), twipsToPixels(twips.width),
            twipsToPixels(twips.height)};
}

struct Point {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(Point, Point) = default;
};
std::ostream& operator<<(std::ostream& os, Point p);

// A rectangle in fractional pixels, for figures that do not fill a box.
struct FloatRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    friend constexpr bool operator==(const FloatRect&, const FloatRect&) = default;
};
std::ostream& operator<<(std::ostream& os, const FloatRect& r);

struct Size {
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(Size, Size) = default;
};
std::ostream& operator<<(std::ostream& os, Size s);

// Readable in messages and test failures: a box as {left, top, width,
// height}.
std::ostream& operator<<(std::ostream& os, const Rect& r);

} // namespace panel
