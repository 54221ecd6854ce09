#pragma once

#include "QtGeometry.h"
#include "panel/Layout.h"

#include <QRect>

// A box of logical pixels in device pixels at a scale (panel::deviceBox):
// each edge at the device pixel nearest to it, so that boxes that touch
// still touch and a gap between them stays a gap, and a box is the same
// wherever it is drawn. The window system repaints the same device pixels
// for a logical box.
inline QRect deviceBox(const QRect& logical, qreal scale) {
    return toQRect(panel::deviceBox(fromQRect(logical), scale));
}
