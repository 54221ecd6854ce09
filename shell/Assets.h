#pragma once

#include "BakedPhotographs.h"

#include <QIcon>
#include <QImage>

#include <array>
#include <cstddef>

// The pictures compiled into the program, as ready pixels: nothing is read
// from a file or decoded to show them.
namespace assets {

// The scales the photograph is compiled in at, ascending: the same scene
// drawn at whole multiples of its natural size of 240 x 103, one for each
// assets/instrument@<n>x.png.
inline constexpr auto pictureScales = [] {
    std::array<int, baked::photographs.size()> scales{};
    for (std::size_t i = 0; i < scales.size(); ++i) {
        scales[i] = baked::photographs[i].scale;
    }
    return scales;
}();

// The photograph at one of pictureScales, 24-bit colour in 32-bit pixels,
// wrapping the compiled-in pixels without copying them. Its device pixel
// ratio is 1: each pixel is one device pixel.
QImage instrumentPicture(int scale);

// The instrument icon in the sizes a window's icon is drawn in, at 1x and
// 2x title bars.
QIcon instrumentIcon();

} // namespace assets
