#pragma once

#include "CircleSprite.h"
#include "Photograph.h"
#include "panel/Colour.h"
#include "panel/ElementTable.h"
#include "panel/Figures.h"
#include "panel/Panel.h"

#include <windows.h>

#include <vector>

// Draws the window's client area from the panel's state, in device pixels at
// the window's scale: black, then each figure the panel's walk hands it
// (panel/Figures.h: the photograph and the visible shapes, bottom row first),
// filled. The buttons are windows of their own and lie over all
// of it.
class PanelPainter {
  public:
    PanelPainter() = default;

    // Makes the photograph and the circles for a scale (1 at 96 DPI).
    void prepare(double scale);

    // Paints the part of the client area inside area.
    void paint(HDC dc, const panel::Panel& panel, const RECT& area) const;

    static COLORREF colour(panel::Colour colour);

  private:
    struct Sprite {
        std::size_t row = 0;
        panel::Colour fill;
        CircleSprite image;
    };

    void fill(HDC dc, const panel::Figure& figure) const;
    const CircleSprite& sprite(const panel::Figure& circle) const;

    panel::FigureLayout layout_;
    Photograph photograph_;
    // Made on first use, one per circle and colour, dropped with the scale.
    mutable std::vector<Sprite> sprites_;
};
