#pragma once

// Colour statistics over a box of a picture, for checking what a picture
// shows in a place without comparing exact pixels.

#include "panel/ElementTable.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

namespace assets_test {

// What a pixel looks like, by broad colour classes.
bool isYellow(QRgb c);
bool isOrange(QRgb c);
bool isOrangeOrYellow(QRgb c);
bool isGreen(QRgb c);
bool isGrey(QRgb c);
bool isDark(QRgb c);
bool isLit(QRgb c);
double luminance(QRgb c);

// An element's box in the photograph's own coordinates: its pixel box less
// the picture's origin in the window.
QRect pictureBox(panel::ElementId id);

// The share of pixels in `box` for which `pick` holds; with `round` only the
// pixels of the largest circle centred in the box count.
double share(const QImage& image, const QRect& box, const std::function<bool(QRgb)>& pick,
             bool round = false);

double meanLuminance(const QImage& image, const QRect& box);

// The same over the ring `width` pixels wide just outside `box`.
double ringShare(const QImage& image, const QRect& box, int width,
                 const std::function<bool(QRgb)>& pick);
double ringMeanLuminance(const QImage& image, const QRect& box, int width);

QString assetPath(const QString& name);

} // namespace assets_test
