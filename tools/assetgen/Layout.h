#pragma once

// Where the instrument's features lie in the photograph, in picture pixels.
// The boxes come straight from the element table: an element's pixel box less
// the picture's own origin, so that every display lies under its mask.

#include "Geometry.h"

#include "panel/ElementTable.h"

#include <array>

namespace assetgen {

inline constexpr int photoWidth = 240;
inline constexpr int photoHeight = 103;

// An element's box in picture coordinates.
Box pictureBox(panel::ElementId id);

struct PhotoLayout {
    Box bar1;   // lit yellow segmented bar
    Box bar2;   // lit green segmented bar
    Box block1; // dark window with an orange-yellow bar
    Box block2; // two-character yellow readout
    Box lamp1;  // upper orange lamp
    Box lamp2;  // lower orange lamp
    Box pill1;  // centre of the left grey push-button
    Box pill2;  // centre of the right grey push-button
    // The eight segment lamps of the middle row, from left to right.
    std::array<Box, 8> segmentLamps;
    // The boxes of the bottom row, from left to right; the six buttons of the
    // strip lie under the second to the seventh.
    std::array<Box, 8> stripPlaces;

    Box casing;
    Box panel; // the black recessed display panel
    Box strip; // the recessed strip of buttons
};

const PhotoLayout& photoLayout();

} // namespace assetgen
