#pragma once

#include "panel/Colour.h"
#include "panel/ElementTable.h"
#include "panel/Figures.h"
#include "panel/Panel.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QRegion>

#include <vector>

class QPainter;

// Draws the window's client area from the panel's state: black, then each
// figure the panel's walk hands it (panel/Figures.h: the photograph and the
// visible shapes, bottom row first), filled. The buttons are
// widgets of their own and lie over all of it. Only what meets the dirty
// region is drawn.
//
// On a screen of more than one device pixel per logical pixel everything is
// drawn in device pixels: the photograph of the screen's scale, pixel for
// pixel, and each shape over the device box of its box (DeviceBox.h), so
// that a mask covers its part of the photograph exactly at any scale.
class PanelPainter {
  public:
    // Takes the photographs from the program's compiled-in pictures.
    PanelPainter();

    // Paints the part of the client area inside dirty, in logical pixels.
    void paint(QPainter& painter, const panel::Panel& panel, const QRegion& dirty) const;

    // The photograph as drawn on a screen of `scale` device pixels per
    // logical pixel, one pixel per device pixel: the compiled-in variant of
    // that scale, or for a scale between them the next larger one reduced
    // (made once per scale, on first use). Drawn at the device box of
    // Image3's box.
    const QImage& picture(qreal scale) const;

    // A colour of the element table; system colours come from the palette.
    static QColor colour(panel::Colour colour, const QPalette& palette);

  private:
    // A circle shape drawn once, smoothed, on a transparent box of its own:
    // laying it over what lies beneath is a plain blend of a few pixels.
    struct Sprite {
        std::size_t row = 0;
        panel::Colour fill;
        qreal scale = 1;
        QImage image;
    };
    struct ScaledPicture {
        qreal scale = 1;
        QImage image;
    };

    // Draws in device pixels.
    void paintArea(QPainter& painter, const panel::Panel& panel, const QRect& area,
                   qreal scale) const;
    const QImage& sprite(const panel::Figure& circle, qreal scale) const;

    // The figures' places at the scale last drawn at.
    mutable panel::FigureLayout layout_;
    // The compiled-in variants, then the reduced ones as they are made.
    mutable std::vector<ScaledPicture> pictures_;
    // Made on first use, one per circle, colour and scale.
    mutable std::vector<Sprite> sprites_;
};
