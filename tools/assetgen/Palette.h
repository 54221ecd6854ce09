#pragma once

// Fixed colour tables for the icon's palette images, and the reduction of a
// soft-edged icon to one of them.

#include <QImage>
#include <QList>
#include <QRgb>

namespace assetgen {

// Sixteen colours chosen for the icon: olive shades, the dark panel and the
// colours of the lit displays.
QList<QRgb> iconPalette16();

// Those sixteen, an olive ramp and an even colour cube: 256 in all.
QList<QRgb> iconPalette256();

// Each pixel becomes fully transparent (alpha below one half) or an opaque
// colour of the palette, the nearest one, without dithering.
QImage reduceToPalette(const QImage& icon, const QList<QRgb>& palette);

} // namespace assetgen
