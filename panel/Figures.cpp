/*
 * Works out where every element lies at one scale, and how each is drawn at the moment of asking.
 * A layout is filled once by its constructor, so another scale needs another layout, while
 * figureKind reads visibility from the panel on each call.
 */
#include "Figures.h"

namespace panel {

FigureLayout::FigureLayout(double scale) : scale_(scale) {
    for (std::size_t row = 0; row < elementCount; ++row) {
        const ElementId id{row};
        // The qualifier is needed: inside the class, the member deviceBox hides the free function.
        const Rect box = panel::deviceBox(pixelBox(id), scale);
        deviceBoxes_[row] = box;
        if (entry(id).form == Form::Circle) {
            // Smooth at any scale: the circle itself is scaled, not its
            // rounded box.
            const FloatRect covers = shapeArea(id);
            // At scale 1.5 a circle 15 across becomes 22.5 across.
            areas_[row] = {covers.left * scale, covers.top * scale, covers.width * scale,
                           covers.height * scale};
        } else {
            areas_[row] = {double(box.left), double(box.top), double(box.width),
                           double(box.height)};
        }
    }
}

std::optional<FigureKind> figureKind(const Panel& panel, ElementId id) {
    const Element& e = entry(id);
    switch (e.kind) {
    case Kind::Picture:
        return FigureKind::Picture;
    case Kind::Shape:
        // Asked only for shapes, since isVisible throws for other kinds.
        if (!panel.isVisible(id)) {
            return std::nullopt;
        }
        return e.form == Form::Circle ? FigureKind::Circle : FigureKind::Rectangle;
    case Kind::Timer:
    case Kind::TextField:
    case Kind::PushButton:
    case Kind::Label:
        break;
    }
    return std::nullopt;
}

} // namespace panel
