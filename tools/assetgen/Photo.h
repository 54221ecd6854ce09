#pragma once

#include <QImage>

namespace assetgen {

// The photograph of the instrument's front: 240 x 103, 24-bit RGB, every
// display lit. The same program always draws the same pixels.
QImage renderInstrumentPhoto();

} // namespace assetgen
