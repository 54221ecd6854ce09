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

    // Larger than its own size, the window shows black beyond the contents
    // and, below an inside height of 192 pixels, the first label.
    void veryLargeShowsBlackAndTheLabels() {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(button(form, Command1), Qt::LeftButton);
        form.resize(1200, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(250);
        flushPaints(form);
        const QImage seen = reliability::onScreen(form);
        const auto drawing = reliability::screenMatchesFreshDrawing(form);
        QVERIFY2(!drawing, drawing.value_or("").c_str());
        const qreal dpr = seen.devicePixelRatio();
        for (QPoint p : {QPoint(345, 5), QPoint(1000, 700), QPoint(300, 150)}) {
            QCOMPARE(seen.pixel(QPoint(int(p.x() * dpr), int(p.y() * dpr))) & 0xFFFFFFu, 0u);
        }
        // Label1's caption lies at 40, 192: some pixel of its box is not black.
        const QRect label = PanelPainter::box(Label1);
        bool drawn = false;
        for (int y = label.top(); y <= label.bottom() && !drawn; ++y) {
            for (int x = label.left(); x <= label.right() && !drawn; ++x) {
                drawn = (seen.pixel(int(x * dpr), int(y * dpr)) & 0xFFFFFFu) != 0u;
            }
        }
        QVERIFY2(drawn, "Label1 is not drawn");
    }
};

QTEST_MAIN(WindowFaultTest)
#include "WindowFaultTest.moc"
