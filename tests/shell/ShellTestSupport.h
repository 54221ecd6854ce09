#pragma once

#include "Assets.h"
#include "Form1.h"
#include "PanelPainter.h"
#include "QtGeometry.h"
#include "panel/ElementTable.h"
#include "panel/Layout.h"

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>

// Helpers shared by the window's test suites. Points and boxes are given in
// logical pixels; images may hold two device pixels per logical one.
namespace shelltest {

inline QImage grabImage(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage picture() {
    return QImage(assets::instrumentPicture).convertToFormat(QImage::Format_RGB32);
}

inline QRgb rgb(panel::Colour colour) {
    return qRgb(colour.red(), colour.green(), colour.blue());
}

inline QRect deviceRect(const QImage& image, const QRect& logical) {
    const qreal dpr = image.devicePixelRatio();
    return {qRound(logical.left() * dpr), qRound(logical.top() * dpr),
            qRound(logical.width() * dpr), qRound(logical.height() * dpr)};
}

// The device pixel at the middle of a logical pixel.
inline QRgb pixelAt(const QImage& image, QPoint logical) {
    const qreal dpr = image.devicePixelRatio();
    return image.pixel(int(logical.x() * dpr + dpr / 2), int(logical.y() * dpr + dpr / 2)) |
           0xFF000000u;
}

inline QRgb centreOf(const QImage& image, panel::ElementId id) {
    const QRect box = PanelPainter::box(id);
    return pixelAt(image, box.topLeft() + QPoint(box.width() / 2, box.height() / 2));
}

inline QString hex(QRgb c) {
    return QStringLiteral("#%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

// The first device pixel inside the logical box whose colour is not exactly
// the expected one, or an empty string when they all are.
inline QString firstPixelNotOf(const QImage& image, const QRect& box, QRgb expected) {
    const QRect area = deviceRect(image, box);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            if (c != (expected | 0xFF000000u)) {
                return QStringLiteral("(%1, %2) is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(hex(c), hex(expected));
            }
        }
    }
    return {};
}

// Whether every device pixel of the logical box shows the photograph at its
// place. At the normal density the pixels are the picture's own; at a higher
// density the picture is smoothly enlarged, so each pixel must lie within the
// range of the picture pixels around its source.
inline QString firstPixelNotOfPicture(const QImage& image, const QRect& box) {
    static const QImage source = picture();
    const QPoint origin = PanelPainter::box(panel::names::Image3).topLeft();
    const qreal dpr = image.devicePixelRatio();
    const QRect area = deviceRect(image, box);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int sx = int(x / dpr) - origin.x();
            const int sy = int(y / dpr) - origin.y();
            bool ok = true;
            if (dpr == 1.0) {
                ok = (c & 0xFFFFFFu) == (source.pixel(sx, sy) & 0xFFFFFFu);
            } else {
                for (int shift : {16, 8, 0}) {
                    int lo = 255, hi = 0;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int px = std::clamp(sx + dx, 0, source.width() - 1);
                            const int py = std::clamp(sy + dy, 0, source.height() - 1);
                            const int v = int(source.pixel(px, py) >> shift) & 0xFF;
                            lo = std::min(lo, v);
                            hi = std::max(hi, v);
                        }
                    }
                    const int v = int(c >> shift) & 0xFF;
                    ok = ok && v >= lo - 1 && v <= hi + 1;
                }
            }
            if (!ok) {
                return QStringLiteral("(%1, %2) is %3, the picture there %4")
                    .arg(x)
                    .arg(y)
                    .arg(hex(c), hex(source.pixel(sx, sy)));
            }
        }
    }
    return {};
}

inline QPushButton* button(Form1& form, panel::ElementId id) {
    const std::string_view name = panel::entry(id).name;
    return form.findChild<QPushButton*>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

inline bool isRunning(const Form1& form) {
    using namespace panel::names;
    return form.panel().isEnabled(FastTimer) && form.panel().isEnabled(Timer1) &&
           form.panel().isEnabled(Timer2);
}

// Shows the window and waits until it is on screen and active.
inline bool showAndActivate(Form1& form) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return false;
    }
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// Shows the window, clicks Start and lets the heartbeat beat `beats` times.
inline bool startAndBeat(Form1& form, int beats) {
    if (!showAndActivate(form)) {
        return false;
    }
    form.deliver(panel::Event::Command1Click);
    for (int i = 0; i < beats; ++i) {
        form.beat();
    }
    return true;
}

} // namespace shelltest
