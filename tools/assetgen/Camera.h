#pragma once

// What the camera makes of the lit scene: the picture as a file stores it.

#include "Colour.h"
#include "Grid.h"

#include <QImage>

namespace assetgen {

// `lit` is the light the surfaces reflect, `light` the light the displays give
// off and `steady` light that stays sharp within its source, all linear and one
// value per pixel of the picture, which has `scale` pixels along each side of a
// pixel of the 1x picture. Adds glow round bright lights, a lens that is not
// quite sharp and fringes a little towards the corners, darker corners and the
// sensor's noise; returns 24-bit RGB. `shown` (0 to 1 per pixel) is where the
// displays' light, with its glow and softening, may show at all: the panel's
// masks cover the displays, and nothing of their light may reach past a mask's
// edge.
QImage develop(const Grid<Rgb>& lit, const Grid<Rgb>& light, const Grid<Rgb>& steady,
               const Grid<float>& shown, float scale);

} // namespace assetgen
