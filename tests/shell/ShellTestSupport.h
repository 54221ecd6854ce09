#pragma once

#include "DeviceBox.h"
#include "Form1.h"
#include "PanelPainter.h"
#include "QtGeometry.h"
#include "QtWindowDriving.h"
#include "panel/ElementTable.h"
#include "panel/Layout.h"
#include "panel/ScaledPhotograph.h"
#include "panel/Session.h"

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

// Helpers shared by the window's test suites. Points and boxes are given in
// logical pixels; images may hold several device pixels per logical one, or
// a fraction more (1.5), and are checked pixel for pixel at their scale.
namespace shelltest {

// The window's client area, from its own origin.
inline QRect clientRect() {
    return QRect(QPoint(0, 0), toQRect(panel::clientAreaPixels()).size());
}

inline QImage grabImage(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline qreal scaleOf(const QImage& image) {
    return image.devicePixelRatio();
}

// The photograph as the window must show it at a scale, one pixel per device
// pixel: the committed picture of that scale at each scale it is compiled in
// at, read from its PNG (so that the compiled-in pixels are checked too);
// between them the painter's reduction of the next larger one, which the
// painter's suite checks on its own.
inline const QImage& expectedPicture(qreal scale) {
    static std::vector<std::pair<qreal, QImage>> made;
    for (const auto& [s, image] : made) {
        if (s == scale) {
            return image;
        }
    }
    QImage image;
    const std::vector<int> compiledIn = panel::photographScales();
    if (std::ranges::find(compiledIn, scale) != compiledIn.end()) {
        const QString name = scale == 1 ? QStringLiteral("instrument.png")
                                        : QStringLiteral("instrument@%1x.png").arg(int(scale));
        image = QImage(QStringLiteral(ZENTAPHYL_ASSETS_DIR "/") + name);
    } else {
        static const PanelPainter painter;
        image = painter.picture(scale);
    }
    made.emplace_back(scale, image.convertToFormat(QImage::Format_RGB32));
    return made.back().second;
}

// Where the photograph's top-left pixel lies in device pixels.
inline QPoint pictureOrigin(qreal scale) {
    return deviceBox(elementBox(panel::names::Image3), scale).topLeft();
}

inline QRgb rgb(panel::Colour colour) {
    return qRgb(colour.red(), colour.green(), colour.blue());
}

// The device pixels of a logical box, as the painter fills them.
inline QRect deviceRect(const QImage& image, const QRect& logical) {
    return deviceBox(logical, scaleOf(image));
}

// The device pixel at the middle of a logical pixel.
inline QRgb pixelAt(const QImage& image, QPoint logical) {
    const qreal dpr = scaleOf(image);
    return image.pixel(int((logical.x() + 0.5) * dpr), int((logical.y() + 0.5) * dpr)) |
           0xFF000000u;
}

inline QRgb centreOf(const QImage& image, panel::ElementId id) {
    const QRect box = elementBox(id);
    return pixelAt(image, box.topLeft() + QPoint(box.width() / 2, box.height() / 2));
}

inline QString hex(QRgb c) {
    return QStringLiteral("#%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

// The first device pixel inside `area` (device pixels) whose colour is not
// exactly the expected one, or an empty string when they all are.
template <typename Expected>
QString firstDevicePixelNot(const QImage& image, const QRect& area, Expected expected) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            const QRgb e = expected(x, y) | 0xFF000000u;
            if (c != e) {
                return QStringLiteral("(%1, %2) at scale %3 is %4, not %5")
                    .arg(x)
                    .arg(y)
                    .arg(scaleOf(image))
                    .arg(hex(c), hex(e));
            }
        }
    }
    return {};
}

// The first device pixel inside the logical box whose colour is not exactly
// the expected one, or an empty string when they all are.
inline QString firstPixelNotOf(const QImage& image, const QRect& box, QRgb expected) {
    return firstDevicePixelNot(image, deviceRect(image, box),
                               [expected](int, int) { return expected; });
}

// Whether every device pixel of `area` (device pixels) is exactly the
// photograph's pixel there, at the image's scale.
inline QString firstDevicePixelNotOfPicture(const QImage& image, const QRect& area) {
    const QImage& source = expectedPicture(scaleOf(image));
    const QPoint origin = pictureOrigin(scaleOf(image));
    const QRect inside = area & QRect(origin, source.size());
    if (inside != area) {
        return QStringLiteral("the area reaches beyond the photograph");
    }
    return firstDevicePixelNot(
        image, area, [&](int x, int y) { return source.pixel(x - origin.x(), y - origin.y()); });
}

// The same over the device pixels of a logical box.
inline QString firstPixelNotOfPicture(const QImage& image, const QRect& box) {
    return firstDevicePixelNotOfPicture(image, deviceRect(image, box));
}

using windowtest::button;
using windowtest::flushPaints;
using windowtest::heartbeatOf;
using windowtest::holdHeartbeat;
using windowtest::isTimerRunning;

// A rectangle shape is filled edge to edge; a circle only at its centre.
inline QString checkShapeColour(const QImage& image, panel::ElementId id, panel::Colour colour) {
    if (panel::entry(id).form == panel::Form::Rectangle) {
        return firstPixelNotOf(image, elementBox(id), rgb(colour));
    }
    const QRgb c = centreOf(image, id);
    return c == rgb(colour) ? QString() : QStringLiteral("centre is %1").arg(hex(c));
}

// Where a picture of the window does not show what a panel holds, shape by
// shape, in words; empty when it does: a shape the panel shows in its fill,
// a hidden one not at all (the photograph shows in its box). The panel is
// that of a session of the core driven beside the window, so that the test
// writes down no handler's lamps of its own.
inline QString differencesFromPanel(const QImage& image, const panel::Panel& expected) {
    QStringList found;
    for (std::size_t row = 0; row < panel::elementCount; ++row) {
        const panel::ElementId id{row};
        if (panel::entry(id).kind != panel::Kind::Shape) {
            continue;
        }
        const bool shown = expected.isVisible(id);
        const QString fault = shown ? checkShapeColour(image, id, expected.fill(id))
                                    : firstPixelNotOfPicture(image, elementBox(id));
        if (!fault.isEmpty()) {
            found << QStringLiteral("%1, %2 in the session: %3")
                         .arg(QString::fromStdString(panel::displayName(id)),
                              shown ? QStringLiteral("shown") : QStringLiteral("hidden"), fault);
        }
    }
    return found.join(QStringLiteral("; "));
}

// Where two panels differ, element by element, in words; empty when they
// show the same. The window's panel is compared with a session of the core
// driven alongside it, whose answers are what the window must carry out.
inline QString differences(const panel::Panel& shown, const panel::Panel& expected) {
    QStringList found;
    for (std::size_t row = 0; row < panel::elementCount; ++row) {
        const panel::ElementId id{row};
        const QString name = QString::fromStdString(panel::displayName(id));
        switch (panel::entry(id).kind) {
        case panel::Kind::Shape:
            if (shown.isVisible(id) != expected.isVisible(id)) {
                found << name + (shown.isVisible(id) ? " shown" : " hidden");
            }
            if (shown.fill(id) != expected.fill(id)) {
                found << name + " in another colour";
            }
            break;
        case panel::Kind::TextField:
            if (shown.text(id) != expected.text(id)) {
                found << name + " reads " + QString::fromStdString(shown.text(id)) + ", not " +
                             QString::fromStdString(expected.text(id));
            }
            break;
        case panel::Kind::Timer:
            if (shown.isEnabled(id) != expected.isEnabled(id)) {
                found << name + (shown.isEnabled(id) ? " enabled" : " disabled");
            }
            break;
        default:
            break;
        }
    }
    return found.join(QStringLiteral("; "));
}

// The region of a frame's boxes, in logical pixels.
inline QRegion regionOf(const panel::BoxList& boxes) {
    QRegion region;
    for (const panel::Rect& box : boxes) {
        region += toQRect(box);
    }
    return region;
}

// A timer's period in beats of the heartbeat.
inline int beatsOf(panel::ElementId timer) {
    return panel::entry(timer).periodMs / panel::Session::beatMs;
}

// Beats the window's heartbeat by hand for one period of a timer.
inline void beatOnePeriod(Form1& form, panel::ElementId timer) {
    for (int beat = 0; beat < beatsOf(timer); ++beat) {
        form.beat();
    }
}

// The longest of the timers' periods in beats: after that many beats every
// timer has ticked at least once.
inline int beatsForEveryTimer() {
    using namespace panel::names;
    const int longest = std::max({panel::entry(FastTimer).periodMs, panel::entry(Timer1).periodMs,
                                  panel::entry(Timer2).periodMs});
    return longest / panel::Session::beatMs;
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

// Shows the window, clicks Start and beats `beats` times by hand, with the
// window's own heartbeat held.
inline bool startAndBeat(Form1& form, int beats) {
    if (!showAndActivate(form) || !holdHeartbeat(form)) {
        return false;
    }
    form.deliver(panel::Event::Command1Click);
    for (int i = 0; i < beats; ++i) {
        form.beat();
    }
    return true;
}

} // namespace shelltest
