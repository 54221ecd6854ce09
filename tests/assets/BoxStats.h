#pragma once

// Colour statistics over a box of a picture, for checking what a picture
// shows in a place without comparing exact pixels.

#include "panel/ElementTable.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <optional>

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

// How far the mean colour of the pixels of `region` for which `counts` holds
// leans towards the hue of `lit`, beyond the lean of `reference`'s mean
// colour: the difference of their chromas (each colour less its grey) along
// the lit colour's chroma, in 8-bit levels. A faint glow of a lit colour
// shows as a positive tint even where it is too dim to change the colour
// class of any pixel.
double tintTowards(const QImage& image, QRgb lit, const QRect& region,
                   const std::function<bool(QPoint)>& counts, const QRect& reference);

// The four strips `width` pixels wide just outside the sides of `box`: left,
// right, top and bottom.
std::array<QRect, 4> stripsAround(const QRect& box, int width);

// The four columns and rows `inset` pixels inside the sides of `box`, in the
// same order (0 is the box's outermost row or column).
std::array<QRect, 4> edgesOf(const QRect& box, int inset);

// The mean place of the pixels in `box` for which `pick` holds; nothing if
// there are none.
std::optional<QPointF> centroid(const QImage& image, const QRect& box,
                                const std::function<bool(QRgb)>& pick);

QString assetPath(const QString& name);

} // namespace assets_test
