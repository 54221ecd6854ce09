// What the desktop may do to the window while the panel runs: make it tiny or
// very large, minimise and restore it, hide and show it. The drawing must stay
// right and the timers must go on ticking, each tick once, neither lost nor
// doubled.

#include "BeatWatcher.h"
#include "Form1.h"
#include "ScreenCheck.h"
#include "panel/Layout.h"

#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using namespace panel::names;
using reliability::button;
using reliability::flushPaints;

struct Fault {
    std::function<void(Form1&)> apply;
    std::function<void(Form1&)> undo;
    // Checks of the screen while the fault lasts, where it is shown at all.
    bool checkWhileFaulted = false;
};

// Waits until the window has had `count` more beats; false after ten seconds.
bool waitForBeats(const reliability::BeatWatcher& watcher, int count) {
    const int until = watcher.beats() + count;
    return QTest::qWaitFor([&] { return watcher.beats() >= until || watcher.fault(); }, 10000);
}

const QSize ownSize(panel::clientAreaPixels().width, panel::clientAreaPixels().height);

} // namespace

Q_DECLARE_METATYPE(Fault)

class WindowFaultTest : public QObject {
    Q_OBJECT

  private slots:
    void faultWhileRunning_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("tiny") << Fault{[](Form1& f) { f.resize(1, 1); },
                                       [](Form1& f) { f.resize(ownSize); }, true};
        QTest::newRow("narrow and tall") << Fault{[](Form1& f) { f.resize(20, 900); },
                                                  [](Form1& f) { f.resize(ownSize); }, true};
        QTest::newRow("very large") << Fault{[](Form1& f) { f.resize(3000, 2000); },
                                             [](Form1& f) { f.resize(ownSize); }, true};
        // The window returns from these by itself; undoing them is a no-op.
        QTest::newRow("maximised")
            << Fault{[](Form1& f) { f.showMaximized(); }, [](Form1& f) { f.showNormal(); }, true};
        QTest::newRow("full screen")
            << Fault{[](Form1& f) { f.showFullScreen(); }, [](Form1& f) { f.showNormal(); }, true};
        QTest::newRow("minimised")
            << Fault{[](Form1& f) { f.showMinimized(); }, [](Form1& f) { f.showNormal(); }, false};
        QTest::newRow("hidden") << Fault{[](Form1& f) { f.hide(); }, [](Form1& f) { f.show(); },
                                         false};
        QTest::newRow("hidden and resized") << Fault{[](Form1& f) {
                                                         f.hide();
                                                         f.resize(5, 5);
                                                     },
                                                     [](Form1& f) {
                                                         f.resize(ownSize);
                                                         f.show();
                                                     },
                                                     false};
    }

    void faultWhileRunning() {
        QFETCH(Fault, fault);
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        reliability::BeatWatcher watcher(form);
        QTest::mouseClick(button(form, Command1), Qt::LeftButton);
        watcher.sync();
        QVERIFY(waitForBeats(watcher, 3));
        QVERIFY2(!watcher.fault(), watcher.faultText());

        fault.apply(form);
        watcher.sync();
        // The timers go on while the window is faulted.
        QVERIFY2(waitForBeats(watcher, 5), "the timers stopped while the window was faulted");
        QVERIFY2(!watcher.fault(), watcher.faultText());
        if (fault.checkWhileFaulted) {
            flushPaints(form);
            const auto drawing = reliability::screenMatchesFreshDrawing(form);
            QVERIFY2(!drawing, drawing.value_or("").c_str());
        }

        fault.undo(form);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        watcher.sync();
        QVERIFY(waitForBeats(watcher, 5));
        QVERIFY2(!watcher.fault(), watcher.faultText());
        QCOMPARE(form.size(), ownSize);
        flushPaints(form);
        const auto drawing = reliability::screenMatchesFreshDrawing(form);
        QVERIFY2(!drawing, drawing.value_or("").c_str());

        // Stop still brings the idle look and silence.
        QTest::mouseClick(button(form, Command2), Qt::LeftButton);
        watcher.sync();
        const int beats = watcher.beats();
        QTest::qWait(350);
        QCOMPARE(watcher.beats(), beats);
        QVERIFY2(!watcher.fault(), watcher.faultText());
    }

    // Held larger than its own size while the panel runs (as a Wayland
    // compositor may for a moment), the window shows the panel as ever
    // within its own area and black beyond it, where the labels lie.
    void heldLargerShowsOnlyItsOwnArea() {
        Form1 form;
        form.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(button(form, Command1), Qt::LeftButton);
        form.resize(1200, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(250);
        flushPaints(form);
        const auto drawing = reliability::screenMatchesFreshDrawing(form);
        QVERIFY2(!drawing, drawing.value_or("").c_str());
        const QImage seen = reliability::onScreen(form);
        const QRect own(QPoint(0, 0), ownSize * seen.devicePixelRatio());
        for (int y = 0; y < seen.height(); ++y) {
            for (int x = 0; x < seen.width(); ++x) {
                if (!own.contains(x, y) && (seen.pixel(x, y) & 0xFFFFFFu) != 0u) {
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) is not black").arg(x).arg(y)));
                }
            }
        }
    }
};

QTEST_MAIN(WindowFaultTest)
#include "WindowFaultTest.moc"
