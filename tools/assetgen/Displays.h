#pragma once

// The lit displays of the instrument: what they show and the light they give.

#include "Colour.h"
#include "Geometry.h"
#include "Layout.h"

namespace assetgen {

// Light given off at p by the lit displays (linear RGB), which glows in the
// camera beyond the displays' edges.
Rgb displayLight(Vec2 p, const PhotoLayout& l);

// Light of the eight segment lamps of the middle row. Their shapes always
// cover them, so their light is kept from glowing: nothing of it may show
// between and around the shapes.
Rgb segmentLampLight(Vec2 p, const PhotoLayout& l);

// The faint grey of unlit segments behind the glass, added to its colour.
Rgb displayGhost(Vec2 p, const PhotoLayout& l);

namespace lights {
inline const Rgb yellow{1.0f, 0.72f, 0.06f};
inline const Rgb green{0.10f, 0.85f, 0.05f};
inline const Rgb orange{1.0f, 0.26f, 0.02f};
inline const Rgb orangeYellow{1.0f, 0.45f, 0.03f};
inline const Rgb red{0.9f, 0.08f, 0.03f};
} // namespace lights

} // namespace assetgen
