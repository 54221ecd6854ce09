#pragma once

#include "Colour.h"
#include "ElementTable.h"
#include "Layout.h"
#include "Panel.h"

#include <optional>

namespace panel {

// What a front end fills for one element: the photograph, a label, or a
// visible shape as a rectangle or as a circle.
enum class FigureKind { Picture, Label, Rectangle, Circle };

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

// The figure an element is drawn as, or none: timers, text fields and push
// buttons are not drawn over the client area, nor is a hidden shape.
std::optional<Figure> figureOf(const Panel& panel, ElementId id, double scale);

// Hands fill(const Figure&) every figure whose device box meets deviceArea,
// from the last row of the element table to the first, so that each element
// is filled over those below it.
template <typename Fill>
void forEachFigure(const Panel& panel, const Rect& deviceArea, double scale, Fill&& fill) {
    for (std::size_t row = elementCount; row-- > 0;) {
        const std::optional<Figure> figure = figureOf(panel, ElementId{row}, scale);
        if (figure && figure->deviceBox.intersects(deviceArea)) {
            fill(*figure);
        }
    }
}

} // namespace panel
