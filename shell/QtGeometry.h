#pragma once

#include "panel/ElementTable.h"
#include "panel/Layout.h"

#include <QRect>
#include <QRectF>

// The panel's pixel rectangles as the toolkit's.
inline QRect toQRect(const panel::Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

inline panel::Rect fromQRect(const QRect& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

inline QRectF toQRectF(const panel::FloatRect& r) {
    return {r.left, r.top, r.width, r.height};
}

// An element's box in logical pixels.
inline QRect elementBox(panel::ElementId id) {
    return toQRect(panel::pixelBox(id));
}
