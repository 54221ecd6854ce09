#pragma once

#include "panel/ElementTable.h"
#include "panel/Layout.h"

#include <windows.h>

// The panel's pixel rectangles as GDI's, which hold right and bottom edges.
inline RECT toRect(const panel::Rect& r) {
    return {r.left, r.top, r.left + r.width, r.top + r.height};
}

inline panel::Rect fromRect(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// An element's box in device pixels at a scale (1 at 96 DPI).
inline RECT deviceRect(panel::ElementId id, double scale) {
    return toRect(panel::deviceBox(panel::pixelBox(id), scale));
}
