/*
 * Paints in two stages: prepare() fixes the scale for the layout, the photograph and the circles,
 * and paint() then draws the figures that touch the requested area. Circle images are made during
 * painting and kept, which is why a const method can add to the cache.
 */
#include "PanelPainter.h"

#include "WinGeometry.h"

void PanelPainter::prepare(double scale) {
    layout_ = panel::FigureLayout(scale);
    // Cached circles are found by row and colour, not by scale, so old ones would be drawn at the
    // wrong size if they stayed.
    sprites_.clear();
    sprites_.reserve(panel::elementCount);
    photograph_.prepare(scale);
}

COLORREF PanelPainter::colour(panel::Colour colour) {
    if (colour.isSystem()) {
        return GetSysColor(colour.systemIndex());
    }
    return RGB(colour.red(), colour.green(), colour.blue());
}

void PanelPainter::paint(HDC dc, const panel::Panel& panel, const RECT& area) const {
    // Saving and restoring undoes both the clip and the brush colour that fill() sets on the
    // caller's context.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    panel::forEachFigure(panel, layout_, fromRect(area),
                         [this, dc](const panel::Figure& figure) { fill(dc, figure); });
    RestoreDC(dc, saved);
}

void PanelPainter::fill(HDC dc, const panel::Figure& figure) const {
    const RECT at = toRect(figure.deviceBox);
    switch (figure.kind) {
    case panel::FigureKind::Picture:
        photograph_.draw(dc, at.left, at.top);
        break;
    case panel::FigureKind::Rectangle:
        SetDCBrushColor(dc, colour(figure.fill));
        FillRect(dc, &at, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        break;
    case panel::FigureKind::Circle:
        sprite(figure).draw(dc, at.left, at.top);
        break;
    }
}

const CircleSprite& PanelPainter::sprite(const panel::Figure& circle) const {
    for (const Sprite& s : sprites_) {
        if (s.row == circle.id.row && s.fill == circle.fill) {
            return s.image;
        }
    }
    // The circle at the scale, placed in the device box that holds it.
    const panel::Rect& b = circle.deviceBox;
    const panel::FloatRect& area = circle.area;
    // The centre is relative to the sprite and keeps its fraction: left 10.4, width 21 and box
    // left 10 give 10.9.
    const double centreX = area.left + area.width / 2 - b.left;
    const double centreY = area.top + area.height / 2 - b.top;
    const double radius = area.width / 2;
    sprites_.push_back(
        {circle.id.row, circle.fill,
         CircleSprite(b.width, b.height, centreX, centreY, radius, colour(circle.fill))});
    return sprites_.back().image;
}
