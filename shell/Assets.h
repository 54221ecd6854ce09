#pragma once

#include <QIcon>
#include <QImage>

#include <array>

// The pictures compiled into the program, as ready pixels: nothing is read
// from a file or decoded to show them.
namespace assets {

// The scales the photograph is compiled in at: the same scene drawn at 1x,
// 2x and 3x its natural size of 240 x 103.
inline constexpr std::array<int, 3> pictureScales{1, 2, 3};

// The photograph at one of pictureScales, 24-bit colour in 32-bit pixels,
// wrapping the compiled-in pixels without copying them. Its device pixel
// ratio is 1: each pixel is one device pixel.
QImage instrumentPicture(int scale);

// The instrument icon in the sizes a window's icon is drawn in, at 1x and
// 2x title bars.
QIcon instrumentIcon();

} // namespace assets
