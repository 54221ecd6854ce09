#pragma once

// Checks of what the window shows, taken from the outside: the offscreen
// platform keeps each window's backing store, which holds exactly what the
// incremental repaints have left on screen; a fresh render of the widget is
// what the window should show. The two must be identical.

#include "Form1.h"
#include "QtWindowDriving.h"
#include "panel/ElementTable.h"

#include <QColor>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <optional>
#include <string>

namespace reliability {

using windowtest::button;
using windowtest::flushPaints;

// What the screen shows of the window now.
inline QImage onScreen(QWidget& window) {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The window drawn afresh, all of it.
inline QImage drawnAfresh(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The element whose box holds a client-area point, topmost first, or "".
inline std::string elementAt(int x, int y) {
    for (std::size_t row = 0; row < panel::elementCount; ++row) {
        const panel::Element& e = panel::elements[row];
        const panel::Rect r = panel::toPixels(e.box);
        if (e.kind != panel::Kind::Timer && x >= r.left && x < r.left + r.width && y >= r.top &&
            y < r.top + r.height) {
            return panel::displayName(panel::ElementId{row});
        }
    }
    return "";
}

// The incremental drawing left the window exactly as a full redraw would.
inline std::optional<std::string> screenMatchesFreshDrawing(QWidget& window) {
    const QImage seen = onScreen(window);
    const QImage fresh = drawnAfresh(window);
    if (seen.size() != fresh.size()) {
        return "the screen holds " + std::to_string(seen.width()) + "x" +
               std::to_string(seen.height()) + " pixels, the window is " +
               std::to_string(fresh.width()) + "x" + std::to_string(fresh.height());
    }
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            if (seen.pixel(x, y) != fresh.pixel(x, y)) {
                const std::string at = elementAt(x, y);
                return "the screen differs from a fresh drawing at (" + std::to_string(x) + ", " +
                       std::to_string(y) + ")" + (at.empty() ? "" : " in " + at) + ": " +
                       QColor(seen.pixel(x, y)).name().toStdString() + " instead of " +
                       QColor(fresh.pixel(x, y)).name().toStdString();
            }
        }
    }
    return std::nullopt;
}

} // namespace reliability
