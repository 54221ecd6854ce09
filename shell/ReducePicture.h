#pragma once

#include <QImage>
#include <QRect>

#include <vector>

// The photograph for a screen between the scales it is compiled in at: a
// larger variant smoothly reduced to the device pixels the picture covers.
//
// `source` is the picture at `sourceScale` device pixels per logical pixel
// (normally at least `scale`; above the largest variant it is enlarged the
// same way), `place` its box in the window in logical pixels. Each
// device pixel is the mean of the source pixels it covers, weighted by how
// much of each it covers; but the outlines of `sharpBoxes` (logical, in the
// window's coordinates) stay sharp: a device pixel inside a box's device box
// takes only source pixels inside the box, one outside it only source pixels
// outside. A shape drawn over such a box then hides all of what lies under
// it, and nothing of that shows beside it.
//
// Returns an image of deviceBox(place, scale).size() with a device pixel
// ratio of 1.
QImage reducePicture(const QImage& source, int sourceScale, const QRect& place, qreal scale,
                     const std::vector<QRect>& sharpBoxes);
