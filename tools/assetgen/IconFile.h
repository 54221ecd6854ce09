#pragma once

#include <QString>

#include <array>

namespace assetgen {

// The true-colour sizes of the Windows icon: those the system draws at 96 to
// 192 dpi (small icons of 16 to 32, big ones of 32 to 64, Explorer's lists
// and tiles) and the 256 of its large views, which is stored as PNG.
inline constexpr std::array<int, 8> windowsIconSizes{16, 20, 24, 32, 40, 48, 64, 256};
inline constexpr int windowsPngIconSize = 256;

// Writes the program's icon file: two 32 x 32 images, one in 16 colours and
// one in 256, each with a transparency mask, for systems that show no more;
// then the icon in 32-bit colour with alpha at each of windowsIconSizes. The
// container is made by icotool (icoutils).
bool writeWindowsIcon(const QString& path);

} // namespace assetgen
