#pragma once

#include "panel/ElementTable.h"

#include <QRect>

// The panel's pixel rectangles as the toolkit's.
inline QRect toQRect(const panel::Rect& r) {
    return {r.left, r.top, r.width, r.height};
}
