// The painter without a window: a frame painted in pieces, box by changed
// box, is the frame painted whole.
#include "ShellTestSupport.h"

#include "panel/Events.h"

#include <QGuiApplication>
#include <QPainter>

using namespace panel::names;
using namespace shelltest;
using panel::Event;

namespace {

QImage blankFrame() {
    const qreal dpr = qApp->devicePixelRatio();
    QImage image(QSize(341, 126) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::red);
    return image;
}

void paint(QImage& image, const PanelPainter& painter, const panel::Panel& panel,
           const QRegion& dirty) {
    QPainter p(&image);
    painter.paint(p, panel, dirty);
}

QImage wholeFrame(const PanelPainter& painter, const panel::Panel& panel) {
    QImage image = blankFrame();
    paint(image, painter, panel, QRect(0, 0, 341, 126));
    return image;
}

QRegion changedBoxes(panel::Panel& panel) {
    QRegion dirty;
    panel.takeChanges().forEach([&dirty](panel::ElementId id) {
        if (panel::entry(id).kind == panel::Kind::Shape) {
            dirty += PanelPainter::box(id);
        }
    });
    return dirty;
}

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
        const QRegion dirty = QRegion(PanelPainter::box(L1)) + PanelPainter::box(GndLED(4));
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
