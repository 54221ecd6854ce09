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
// (panel/Figures.h: the photograph, the labels, the visible shapes, bottom
// row first), filled. The buttons are windows of their own and lie over all
// of it.
class PanelPainter {
  public:
    PanelPainter() = default;

    // Makes the photograph and the circles for a scale (1 at 96 DPI), and
    // takes the font the labels are written in.
    void prepare(double scale, HFONT labelFont);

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
    void paintLabel(HDC dc, const panel::Element& label, const RECT& box) const;
    const CircleSprite& sprite(const panel::Figure& circle) const;

    panel::FigureLayout layout_;
    HFONT labelFont_ = nullptr;
    Photograph photograph_;
    // Made on first use, one per circle and colour, dropped with the scale.
    mutable std::vector<Sprite> sprites_;
};
