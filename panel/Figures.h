#pragma once

#include "Colour.h"
#include "ElementTable.h"
#include "Layout.h"
#include "Panel.h"

#include <array>
#include <iosfwd>
#include <optional>

namespace panel {

// What a front end fills for one element: the photograph, or a visible shape
// as a rectangle or as a circle.
enum class FigureKind { Picture, Rectangle, Circle };
std::ostream& operator<<(std::ostream& os, FigureKind kind);

// One figure of the client area at a scale of device pixels per logical pixel.
struct Figure {
    ElementId id;
    FigureKind kind = FigureKind::Picture;
    // The element's box in logical pixels, and in device pixels at the scale.
    Rect box;
    Rect deviceBox;
    // What a shape covers in device pixels: the device box for a rectangle,
    // the circle's bounding square for a circle.
    FloatRect area;
    // The colour a rectangle or circle is filled with.
    Colour fill;
};

// Where every element lies in device pixels at one scale, worked out once
// for that scale rather than again for every box a frame draws.
class FigureLayout {
  public:
    explicit FigureLayout(double scale = 1);

    double scale() const { return scale_; }
    const Rect& deviceBox(ElementId id) const { return deviceBoxes_[id.row]; }
    const FloatRect& area(ElementId id) const { return areas_[id.row]; }

  private:
    double scale_;
    std::array<Rect, elementCount> deviceBoxes_{};
    std::array<FloatRect, elementCount> areas_{};
};

// How an element is drawn over the client area now, or not at all: timers,
// text fields and push buttons are not, nor is a hidden shape, nor are the
// labels, which lie below the client area where no window shows them.
std::optional<FigureKind> figureKind(const Panel& panel, ElementId id);

// Hands fill(const Figure&) every figure whose device box meets deviceArea,
// from the last row of the element table to the first, so that each element
// is filled over those below it.
template <typename Fill>
void forEachFigure(const Panel& panel, const FigureLayout& layout, const Rect& deviceArea,
                   Fill&& fill) {
    for (std::size_t row = elementCount; row-- > 0;) {
        const ElementId id{row};
        if (!layout.deviceBox(id).intersects(deviceArea)) {
            continue;
        }
        const std::optional<FigureKind> kind = figureKind(panel, id);
        if (!kind) {
            continue;
        }
        const bool shape = *kind == FigureKind::Rectangle || *kind == FigureKind::Circle;
        fill(Figure{id, *kind, pixelBox(id), layout.deviceBox(id), layout.area(id),
                    shape ? panel.fill(id) : Colour{}});
    }
}

} // namespace panel
