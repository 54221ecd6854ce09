#pragma once

// The program icon: a miniature of the instrument's front on a transparent
// ground, drawn as vectors at any size.

#include <QImage>

#include <array>

namespace assetgen {

// The sizes a desktop icon theme takes, and the 192 and 512 pixels a web
// app manifest asks for (the web page's installable icons).
inline constexpr std::array<int, 8> desktopIconSizes{16, 32, 48, 64, 128, 192, 256, 512};

// The icon at size x size pixels, ARGB with soft edges.
QImage renderIcon(int size);

} // namespace assetgen
