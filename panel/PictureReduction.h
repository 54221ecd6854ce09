#pragma once

#include "ElementTable.h"

#include <cstdint>
#include <span>
#include <vector>

namespace panel {

// The photograph for a screen between the densities it is compiled in at,
// made the same way by every front end.

// A picture of 0x00RRGGBB words (the top byte is not read), rows from the
// top, no padding.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> words;
};

// The density a scale draws the photograph from: the smallest compiled-in
// scale at or above it, which reduced keeps the detail an enlargement of a
// smaller one would not have; above them all, the largest. Throws
// std::invalid_argument for no scales.
int pictureScaleFor(double scale, std::span<const int> scales);

// The boxes of the rectangle shapes in pixels: the outlines the photograph
// keeps sharp when it is reduced, so that what a mask covers stays under it.
std::vector<Rect> rectangleShapeBoxes();

// The picture `source`, drawn at `sourceScale` device pixels per pixel, made
// into the device pixels of its box `place` (pixels, in the window's
// coordinates) at `scale`: deviceBox(place, scale) in size. Each device pixel
// is the mean of the source pixels it covers, weighted by how much of each
// it covers; but the outlines of `sharpBoxes` stay sharp: a device pixel
// inside a box's device box takes only source pixels inside the box, one
// outside it only source pixels outside. A shape drawn over such a box then
// hides all of what lies under it, and nothing of that shows beside it.
// Above the source's own density the same averaging enlarges it.
// The words of the result have 0xFF as their top byte.
Pixels reducePicture(const Pixels& source, int sourceScale, const Rect& place, double scale,
                     const std::vector<Rect>& sharpBoxes);

} // namespace panel
