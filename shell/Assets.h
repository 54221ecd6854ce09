#pragma once

#include <QIcon>

// The pictures compiled into the program, as ready pixels: nothing is read
// from a file or decoded to show them. The photograph is the panel's
// (panel/ScaledPhotograph.h).
namespace assets {

// The instrument icon in the sizes a window's icon is drawn in, at 1x and
// 2x title bars.
QIcon instrumentIcon();

} // namespace assets
