#pragma once

#include <QImage>

#include <array>
#include <vector>

namespace assetgen {

// The scales the photograph is drawn at, in device pixels per picture pixel.
inline constexpr std::array<int, 3> photoScales{1, 2, 3};

// The photograph of the instrument's front at each of photoScales: 240 x 103
// pixels at 1x, 480 x 206 at 2x and 720 x 309 at 3x, 24-bit RGB, every display
// lit. Each is the scene drawn afresh at its resolution, not an enlargement.
// The same program always draws the same pixels.
std::vector<QImage> renderInstrumentPhotos();

} // namespace assetgen
