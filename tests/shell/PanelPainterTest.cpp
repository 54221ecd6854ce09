// The painter without a window: a frame painted in pieces, box by changed
// box, is the frame painted whole.
#include "ShellTestSupport.h"

#include "panel/Events.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace panel::names;
using namespace shelltest;
using panel::Event;

namespace {

QImage blankFrame(qreal dpr = qApp->devicePixelRatio()) {
    QImage image(clientRect().size() * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::red);
    return image;
}

void paint(QImage& image, const PanelPainter& painter, const panel::Panel& panel,
           const QRegion& dirty) {
    QPainter p(&image);
    painter.paint(p, panel, dirty);
}

QImage wholeFrame(const PanelPainter& painter, const panel::Panel& panel,
                  qreal dpr = qApp->devicePixelRatio()) {
    QImage image = blankFrame(dpr);
    paint(image, painter, panel, clientRect());
    return image;
}

QRegion changedBoxes(panel::Panel& panel) {
    QRegion dirty;
    panel.takeChanges().forEach([&dirty](panel::ElementId id) {
        if (panel::entry(id).kind == panel::Kind::Shape) {
            dirty += elementBox(id);
        }
    });
    return dirty;
}

// The scales between those the photograph is drawn at that desktops offer.
constexpr qreal betweenScales[] = {1.25, 1.5, 1.75, 2.5};

} // namespace

class PanelPainterTest : public QObject {
    Q_OBJECT

  private slots:
    // The compiled-in pictures are the committed ones, pixel for pixel.
    void picturesAreCompiledIn() {
        PanelPainter painter;
        for (qreal scale : {1.0, 2.0, 3.0}) {
            const QImage& picture = painter.picture(scale);
            QCOMPARE(picture.size(), QSize(240, 103) * scale);
            QVERIFY(picture.convertToFormat(QImage::Format_RGB32) == expectedPicture(scale));
        }
    }

    // Between the drawn scales the photograph is the next larger one reduced
    // to the device pixels it covers, with every pixel a blend of the source
    // pixels it covers. Beside a rectangle shape no light from under it takes
    // part: a pixel outside the shape's device box lies within the colours of
    // the source pixels outside the shape.
    void reducedPictureKeepsWhatShapesCoverUnderThem() {
        PanelPainter painter;
        const QRect place = elementBox(Image3);
        std::vector<QRect> shapes;
        for (std::size_t row = 0; row < panel::elementCount; ++row) {
            const panel::Element& e = panel::entry(panel::ElementId{row});
            if (e.kind == panel::Kind::Shape && e.form == panel::Form::Rectangle) {
                shapes.push_back(elementBox(panel::ElementId{row}));
            }
        }
        const auto underAShape = [&](QPointF logical) {
            return std::any_of(shapes.begin(), shapes.end(),
                               [&](const QRect& b) { return QRectF(b).contains(logical); });
        };
        for (const qreal scale : betweenScales) {
            const int from = int(std::ceil(scale));
            const QImage& source = expectedPicture(from);
            const QImage& reduced = painter.picture(scale);
            const QPoint origin = deviceBox(place, scale).topLeft();
            QCOMPARE(reduced.size(), deviceBox(place, scale).size());
            for (const QRect& shape : shapes) {
                const QRect box = deviceBox(shape, scale);
                for (int y = box.top() - 2; y <= box.bottom() + 2; ++y) {
                    for (int x = box.left() - 2; x <= box.right() + 2; ++x) {
                        if (std::any_of(shapes.begin(), shapes.end(), [&](const QRect& b) {
                                return deviceBox(b, scale).contains(x, y);
                            })) {
                            continue;
                        }
                        // The source pixels this device pixel covers, outside
                        // every shape.
                        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
                        const int sx0 = int(std::floor((x / scale - place.left()) * from));
                        const int sx1 = int(std::ceil(((x + 1) / scale - place.left()) * from));
                        const int sy0 = int(std::floor((y / scale - place.top()) * from));
                        const int sy1 = int(std::ceil(((y + 1) / scale - place.top()) * from));
                        for (int sy = sy0; sy < sy1; ++sy) {
                            for (int sx = sx0; sx < sx1; ++sx) {
                                const QPointF centre(place.left() + (sx + 0.5) / from,
                                                     place.top() + (sy + 0.5) / from);
                                if (underAShape(centre)) {
                                    continue;
                                }
                                const QRgb c = source.pixel(sx, sy);
                                const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
                                for (int k = 0; k < 3; ++k) {
                                    lo[k] = std::min(lo[k], v[k]);
                                    hi[k] = std::max(hi[k], v[k]);
                                }
                            }
                        }
                        const QRgb c = reduced.pixel(x - origin.x(), y - origin.y());
                        const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
                        for (int k = 0; k < 3; ++k) {
                            QVERIFY2(v[k] >= lo[k] - 1 && v[k] <= hi[k] + 1,
                                     qPrintable(QStringLiteral("(%1, %2) at %3 is %4")
                                                    .arg(x)
                                                    .arg(y)
                                                    .arg(scale)
                                                    .arg(hex(c))));
                        }
                    }
                }
            }
            // Reduced, not merely cut: the same picture as the 1x one.
            const QImage one = expectedPicture(1).scaled(reduced.size(), Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation);
            double difference = 0;
            for (int y = 0; y < reduced.height(); ++y) {
                for (int x = 0; x < reduced.width(); ++x) {
                    difference += std::abs(qGray(reduced.pixel(x, y)) - qGray(one.pixel(x, y)));
                }
            }
            QVERIFY2(difference / (reduced.width() * reduced.height()) < 8,
                     qPrintable(QStringLiteral("at %1").arg(scale)));
        }
    }

    // A window moved to a screen of another density draws everything again
    // at the new one: the photograph, the shapes and the circles, each as a
    // painter that never drew at another density would.
    void drawsAtWhicheverScaleItIsAsked() {
        PanelPainter painter;
        panel::Panel panel;
        panel::dispatch(panel, Event::Command1Click);
        panel::dispatch(panel, Event::Timer2Tick);
        panel::dispatch(panel, Event::Timer1Tick);
        for (const qreal scale : {2.0, 1.0, 1.5, 3.0, 1.25, 2.0}) {
            const PanelPainter fresh;
            QVERIFY2(wholeFrame(painter, panel, scale) == wholeFrame(fresh, panel, scale),
                     qPrintable(QStringLiteral("at %1").arg(scale)));
        }
    }

    // The whole frame leaves nothing unpainted, and painting a region touches
    // nothing outside it.
    void paintsExactlyTheDirtyRegion() {
        PanelPainter painter;
        panel::Panel panel;
        const QImage whole = wholeFrame(painter, panel);
        int unpainted = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                unpainted += whole.pixel(x, y) == qRgb(255, 0, 0);
            }
        }
        QCOMPARE(unpainted, 0);

        QImage part = blankFrame();
        const QRegion dirty = QRegion(elementBox(L1)) + elementBox(GndLED(4));
        paint(part, painter, panel, dirty);
        const qreal dpr = part.devicePixelRatio();
        int wrong = 0;
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                const bool inside = dirty.contains(QPoint(int(x / dpr), int(y / dpr)));
                wrong += inside ? part.pixel(x, y) != whole.pixel(x, y)
                                : part.pixel(x, y) != qRgb(255, 0, 0);
            }
        }
        QCOMPARE(wrong, 0);
    }

    // Repainting only the boxes of the shapes that changed keeps the frame
    // equal to a whole repaint, whatever the events.
    void changedBoxesAddUpToTheWholeFrame() {
        PanelPainter painter;
        panel::Panel panel;
        QImage frame = wholeFrame(painter, panel);
        const Event events[] = {Event::Command1Click, Event::FastTimerTick, Event::Timer1Tick,
                                Event::Timer2Tick,    Event::FastTimerTick, Event::Timer1Tick,
                                Event::Command1Click, Event::Timer1Tick,    Event::Timer2Tick,
                                Event::FastTimerTick, Event::Timer1Tick,    Event::Timer2Tick,
                                Event::Timer1Tick,    Event::Command2Click, Event::Command1Click,
                                Event::Timer2Tick,    Event::Timer1Tick,    Event::Command2Click};
        int n = 0;
        for (Event event : events) {
            ++n;
            panel::dispatch(panel, event);
            paint(frame, painter, panel, changedBoxes(panel));
            QVERIFY2(frame == wholeFrame(painter, panel),
                     qPrintable(QStringLiteral("after event %1").arg(n)));
        }
    }
};

QTEST_MAIN(PanelPainterTest)
#include "PanelPainterTest.moc"
