#pragma once

#include <QString>

namespace assetgen {

// Writes the program's icon file: two 32 x 32 images, one in 16 colours and
// one in 256, each with a transparency mask. The container is made by
// icotool (icoutils).
bool writeWindowsIcon(const QString& path);

} // namespace assetgen
