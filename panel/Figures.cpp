#include "Figures.h"

namespace panel {

namespace {

std::optional<FigureKind> kindOf(const Panel& panel, ElementId id) {
    const Element& e = entry(id);
    switch (e.kind) {
    case Kind::Picture:
        return FigureKind::Picture;
    case Kind::Label:
        return FigureKind::Label;
    case Kind::Shape:
        if (!panel.isVisible(id)) {
            return std::nullopt;
        }
        return e.form == Form::Circle ? FigureKind::Circle : FigureKind::Rectangle;
    case Kind::Timer:
    case Kind::TextField:
    case Kind::PushButton:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<Figure> figureOf(const Panel& panel, ElementId id, double scale) {
    const std::optional<FigureKind> kind = kindOf(panel, id);
    if (!kind) {
        return std::nullopt;
    }
    Figure figure;
    figure.id = id;
    figure.kind = *kind;
    figure.box = pixelBox(id);
    figure.deviceBox = deviceBox(figure.box, scale);
    if (*kind == FigureKind::Rectangle) {
        const Rect& b = figure.deviceBox;
        figure.area = {double(b.left), double(b.top), double(b.width), double(b.height)};
        figure.fill = panel.fill(id);
    } else if (*kind == FigureKind::Circle) {
        // Smooth at any scale: the circle itself is scaled, not its rounded box.
        const FloatRect covers = shapeArea(id);
        figure.area = {covers.left * scale, covers.top * scale, covers.width * scale,
                       covers.height * scale};
        figure.fill = panel.fill(id);
    }
    return figure;
}

} // namespace panel
