/*
 * Turns element boxes into pixel and device rectangles.
 */
#pragma once

// Stand-ins for the shared layout helpers until they are on this branch.
#include "panel/ElementTable.h"

#include <algorithm>
#include <cmath>

namespace panel {

struct RectF {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

inline Rect pixelBox(ElementId id) {
    return toPixels(entry(id).box);
}

inline Rect clientAreaPixels() {
    return toPixels(Rect{1155, 1650, 5115, 1890});
}

// The largest circle centred in the box: 30 by 20 gives diameter 20, moved 5 right.
inline RectF circleFigure(ElementId id) {
    const Rect b = pixelBox(id);
    const double d = std::min(b.width, b.height);
    return {b.left + (b.width - d) / 2, b.top + (b.height - d) / 2, d, d};
}

inline Rect deviceBox(Rect r, double scale) {
    const auto at = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    const int l = at(r.left), t = at(r.top);
    // Edges are rounded, not sizes, so neighbours meet: at 1.5, left 1 and width 1 give 2 to 3.
    return {l, t, at(r.left + r.width) - l, at(r.top + r.height) - t};
}

} // namespace panel
