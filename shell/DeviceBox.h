#pragma once

#include <QRect>
#include <QtMath>

// A box of logical pixels in device pixels at a scale: each edge at the
// device pixel nearest to it, so that boxes that touch still touch and a gap
// between them stays a gap, and a box is the same wherever it is drawn.
inline QRect deviceBox(const QRect& logical, qreal scale) {
    const int left = qRound(logical.left() * scale);
    const int top = qRound(logical.top() * scale);
    const int right = qRound((logical.left() + logical.width()) * scale);
    const int bottom = qRound((logical.top() + logical.height()) * scale);
    return {left, top, right - left, bottom - top};
}
