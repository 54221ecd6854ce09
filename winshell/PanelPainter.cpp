#include "PanelPainter.h"

#include "panel/Layout.h"

#include <string>

namespace {

RECT toRect(const panel::Rect& r) {
    return {r.left, r.top, r.left + r.width, r.top + r.height};
}

bool meets(const RECT& a, const RECT& b) {
    RECT common;
    return IntersectRect(&common, &a, &b) != FALSE;
}

} // namespace

void PanelPainter::prepare(double scale, HFONT labelFont) {
    scale_ = scale;
    labelFont_ = labelFont;
    sprites_.clear();
    sprites_.reserve(panel::elementCount);
    photograph_.prepare(scale);
}

RECT PanelPainter::box(panel::ElementId id) const {
    return toRect(panel::deviceBox(panel::pixelBox(id), scale_));
}

COLORREF PanelPainter::colour(panel::Colour colour) {
    if (colour.isSystem()) {
        return GetSysColor(colour.systemIndex());
    }
    return RGB(colour.red(), colour.green(), colour.blue());
}

void PanelPainter::paint(HDC dc, const panel::Panel& panel, const RECT& area) const {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    // From the last row of the table to the first: each element over those
    // below it. Only what meets the area is drawn.
    for (std::size_t row = panel::elementCount; row-- > 0;) {
        const panel::ElementId id{row};
        const panel::Element& e = panel::entry(id);
        switch (e.kind) {
        case panel::Kind::Picture: {
            const RECT place = box(id);
            if (meets(area, place)) {
                photograph_.draw(dc, place.left, place.top);
            }
            break;
        }
        case panel::Kind::Label:
            if (meets(area, box(id))) {
                paintLabel(dc, e, box(id));
            }
            break;
        case panel::Kind::Shape:
            if (panel.isVisible(id) && meets(area, box(id))) {
                paintShape(dc, id, panel.fill(id));
            }
            break;
        case panel::Kind::Timer:
        case panel::Kind::TextField:
        case panel::Kind::PushButton:
            break;
        }
    }
    RestoreDC(dc, saved);
}

void PanelPainter::paintShape(HDC dc, panel::ElementId shape, panel::Colour fill) const {
    const RECT b = box(shape);
    if (panel::entry(shape).form == panel::Form::Circle) {
        sprite(shape, fill).draw(dc, b.left, b.top);
        return;
    }
    SetDCBrushColor(dc, colour(fill));
    FillRect(dc, &b, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void PanelPainter::paintLabel(HDC dc, const panel::Element& label, const RECT& box) const {
    // A plain caption on the dialog face colour, with no border.
    const std::wstring caption(label.caption.begin(), label.caption.end());
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    SelectObject(dc, labelFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT text = box;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
}

const CircleSprite& PanelPainter::sprite(panel::ElementId circle, panel::Colour fill) const {
    for (const Sprite& s : sprites_) {
        if (s.row == circle.row && s.fill == fill) {
            return s.image;
        }
    }
    const RECT b = box(circle);
    const panel::FloatRect figure = panel::circleFigure(circle);
    // The circle at the scale, placed in the device box that holds it.
    const double centreX = (figure.left + figure.width / 2) * scale_ - b.left;
    const double centreY = (figure.top + figure.height / 2) * scale_ - b.top;
    const double radius = figure.width / 2 * scale_;
    sprites_.push_back(
        {circle.row, fill,
         CircleSprite(b.right - b.left, b.bottom - b.top, centreX, centreY, radius, colour(fill))});
    return sprites_.back().image;
}
