// A window moved between screens of different densities: on two offscreen
// screens side by side, one of 1 and one of 2 device pixels per logical
// pixel (two-screens.json).
#include "ShellTestSupport.h"

#include "panel/Layout.h"

#include <QGuiApplication>
#include <QScreen>

using namespace shelltest;

namespace {

QScreen* screenOfScale(qreal scale) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == scale) {
            return screen;
        }
    }
    return nullptr;
}

// The window as drawn at its present density. (The offscreen backing store
// keeps logical pixels whatever its screen's density: the window's own grab
// is what shows the density.)
QImage drawn(Form1& form) {
    QCoreApplication::processEvents();
    return grabImage(form);
}

// Puts a shown window on the screen, at the window's usual place there.
bool moveTo(Form1& form, QScreen* screen) {
    const panel::Rect client = panel::clientAreaPixels();
    form.move(screen->geometry().topLeft() + QPoint(client.left, client.top));
    QCoreApplication::processEvents();
    return form.screen() == screen && form.devicePixelRatio() == screen->devicePixelRatio();
}

// A running look with lit circles in both rows and on the blinker: after
// the bottom row's first tick, beaten by hand and by none of the window's
// own beats, so that two windows run this way show the same step.
bool run(Form1& form) {
    if (!holdHeartbeat(form)) {
        return false;
    }
    form.deliver(panel::Event::Command1Click);
    beatOnePeriod(form, panel::names::Timer2);
    return true;
}

} // namespace

class FormScreenChangeTest : public QObject {
    Q_OBJECT

  private slots:
    // Moved to a screen of another density, the window draws everything at
    // the new one, circles included: what a window opened there shows.
    void redrawsAtTheNewScreensScale() {
        QScreen* normal = screenOfScale(1);
        QScreen* dense = screenOfScale(2);
        if (!normal || !dense) {
            QSKIP("needs the offscreen screens of two-screens.json");
        }
        Form1 moved;
        QVERIFY(showAndActivate(moved));
        QVERIFY(moveTo(moved, normal));
        QVERIFY(run(moved));
        const panel::Rect client = panel::clientAreaPixels();
        QCOMPARE(drawn(moved).size(), QSize(client.width, client.height));

        for (QScreen* screen : {dense, normal, dense}) {
            QVERIFY(moveTo(moved, screen));
            Form1 opened;
            opened.show();
            QVERIFY(QTest::qWaitForWindowExposed(&opened));
            QVERIFY(moveTo(opened, screen));
            QVERIFY(run(opened));
            const QImage there = drawn(opened);
            const QImage after = drawn(moved);
            QCOMPARE(after.devicePixelRatio(), screen->devicePixelRatio());
            QCOMPARE(after.size(), there.size());
            // The painted part; the buttons show which window is active.
            const QRect painted = deviceRect(after, elementBox(panel::names::Image3));
            QVERIFY2(after.copy(painted) == there.copy(painted), qPrintable(screen->name()));
            // The photograph is the one of the screen's density, where a
            // mask no longer covers it.
            QVERIFY(firstPixelNotOfPicture(after, elementBox(panel::names::Block1)).isEmpty());
        }
    }
};

QTEST_MAIN(FormScreenChangeTest)
#include "FormScreenChangeTest.moc"
