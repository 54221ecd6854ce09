#pragma once

#include "ElementTable.h"

#include <algorithm>
#include <cmath>

namespace panel {

// Where things stand in the window, in whole logical pixels (one pixel is 15
// twips at 96 dots per inch), for the front ends to draw and test by.

// The client area on the screen: 77, 110 and 341 x 126 pixels.
constexpr Rect clientAreaPixels() {
    return toPixels(clientArea);
}

// An element's box in pixels, from the client area's top-left corner.
constexpr Rect pixelBox(ElementId id) {
    return toPixels(entry(id).box);
}

// Where a click lands on a button: the middle of its box, in client pixels.
constexpr Point clickPoint(ElementId button) {
    const Rect b = pixelBox(button);
    return {b.left + b.width / 2, b.top + b.height / 2};
}

// What a shape covers: its whole box for a rectangle; for a circle the largest
// circle that fits the box, centred in it (a bottom lamp's 15 x 17 box holds a
// circle of 15 one pixel below its top).
constexpr FloatRect shapeArea(ElementId shape) {
    const Rect b = pixelBox(shape);
    if (entry(shape).form != Form::Circle) {
        return {double(b.left), double(b.top), double(b.width), double(b.height)};
    }
    const int diameter = std::min(b.width, b.height);
    return {b.left + (b.width - diameter) / 2.0, b.top + (b.height - diameter) / 2.0,
            double(diameter), double(diameter)};
}

// A logical box in device pixels at a scale (1.5 on a 144-dpi screen). Each
// edge is rounded on its own, so boxes that touch at one scale touch at every
// scale and none grows a seam or an overlap.
inline Rect deviceBox(const Rect& box, double scale) {
    const auto edge = [scale](int logical) { return int(std::lround(logical * scale)); };
    const int left = edge(box.left);
    const int top = edge(box.top);
    return {left, top, edge(box.right()) - left, edge(box.bottom()) - top};
}

// The client area's size in device pixels at a scale, for every front end.
// Its right and bottom edges are content edges like any other, rounded as
// deviceBox rounds them from the client area's own top-left corner: so every
// element's device box lies inside it (edges never round past it) and no
// device column or row is left over beyond the content. Where the window
// happens to stand on the screen plays no part.
inline Size clientSize(double scale) {
    const Rect client = clientAreaPixels();
    const Rect device = deviceBox({0, 0, client.width, client.height}, scale);
    return {device.width, device.height};
}

// The client area on the screen in device pixels at a scale: its corner at
// the device pixel nearest to it, its size clientSize's.
inline Rect clientDeviceArea(double scale) {
    const Rect client = clientAreaPixels();
    const Rect corner = deviceBox({client.left, client.top, 0, 0}, scale);
    const Size size = clientSize(scale);
    return {corner.left, corner.top, size.width, size.height};
}

} // namespace panel
