// The three timers as the window runs them, and what the window redraws
// after each event.
#include "ShellTestSupport.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

using namespace panel::names;
using namespace shelltest;

namespace {

// Keeps every region the window is asked to paint, and counts the paint
// events of the widgets inside it.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget* widget) : widget_(widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }

    QRegion painted;
    int paints = 0;
    int childPaints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        if (watched == widget_) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        } else {
            ++childPaints;
        }
        return false;
    }

  private:
    QWidget* widget_;
};

// Makes every paint of a widget take a while longer, as a slow machine's
// drawing does.
class SlowPaints : public QObject {
  public:
    SlowPaints(QWidget* widget, int ms) : ms_(ms) { widget->installEventFilter(this); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QThread::msleep(static_cast<unsigned long>(ms_));
        }
        return false;
    }

  private:
    int ms_;
};

QRegion boxes(std::initializer_list<panel::ElementId> ids) {
    QRegion region;
    for (panel::ElementId id : ids) {
        region += elementBox(id);
    }
    return region;
}

QTimer* heartbeatOf(Form1& form) {
    return form.findChild<QTimer*>(QStringLiteral("heartbeat"));
}

const panel::ElementId timers[] = {FastTimer, Timer1, Timer2};

} // namespace

class FormTimerTest : public QObject {
    Q_OBJECT

  private slots:
    void periodsComeFromTheTable() {
        Form1 form;
        QCOMPARE(form.timerPeriod(FastTimer), 100);
        QCOMPARE(form.timerPeriod(Timer1), 100);
        QCOMPARE(form.timerPeriod(Timer2), 200);
        for (panel::ElementId id : timers) {
            QCOMPARE(form.timerPeriod(id), panel::entry(id).periodMs);
            QCOMPARE(form.timerPeriod(id) % Form1::beatMs(), 0);
        }
        QTimer* heartbeat = heartbeatOf(form);
        QVERIFY(heartbeat);
        QCOMPARE(heartbeat->interval(), 100);
        QCOMPARE(heartbeat->timerType(), Qt::PreciseTimer);
        QVERIFY(!heartbeat->isSingleShot());
    }

    // After every handler the running timers follow the panel's state.
    void timersFollowThePanel() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QVERIFY(holdHeartbeat(form));
        QTimer* heartbeat = heartbeatOf(form);
        const auto expectAll = [&](bool running) {
            for (panel::ElementId id : timers) {
                QCOMPARE(form.panel().isEnabled(id), running);
                QCOMPARE(form.isTimerRunning(id), running);
            }
            QCOMPARE(heartbeat->isActive(), running);
        };
        expectAll(false);
        for (panel::Event event :
             {panel::Event::Command2Click, panel::Event::Command1Click, panel::Event::Command1Click,
              panel::Event::FastTimerTick, panel::Event::Timer2Tick, panel::Event::Command2Click,
              panel::Event::Command2Click}) {
            form.deliver(event);
            expectAll(isRunning(form));
        }
        form.deliver(panel::Event::Command1Click);
        expectAll(true);
        form.beat();
        expectAll(true);
    }

    // On each beat the running timers whose period has come round tick:
    // FastTimer and Timer1 on every beat, Timer2 on every other one, in the
    // same beat as the others.
    void beatsKeepTheTimersInPhase() {
        Form1 form;
        QVERIFY(holdHeartbeat(form));
        form.deliver(panel::Event::Command1Click);
        const char* middleCounter[] = {"1", "2", "3", "4", "1", "2", "3", "4", "1"};
        const char* bottomCounter[] = {"0", "1", "1", "2", "2", "3", "3", "4", "4"};
        for (int beat = 1; beat <= 9; ++beat) {
            form.beat();
            QCOMPARE(form.panel().text(txt1), std::string(middleCounter[beat - 1]));
            QCOMPARE(form.panel().text(txt2), std::string(bottomCounter[beat - 1]));
            QCOMPARE(form.panel().isVisible(LED1), beat % 2 == 1);
            QCOMPARE(form.panel().isVisible(LED2), beat % 2 == 0);
        }
        // Start while running keeps the phase: Timer2 still ticks on the
        // tenth beat.
        form.deliver(panel::Event::Command1Click);
        form.beat();
        QCOMPARE(form.panel().text(txt2), std::string("1"));
    }

    // A Start after Stop counts the periods afresh from that Start.
    void startAfterStopBeginsAFreshPeriod() {
        Form1 form;
        QVERIFY(holdHeartbeat(form));
        form.deliver(panel::Event::Command1Click);
        form.beat(); // Timer2 half way through its period
        form.deliver(panel::Event::Command2Click);
        form.deliver(panel::Event::Command1Click);
        form.beat();
        QCOMPARE(form.panel().text(txt2), std::string("0"));
        form.beat();
        QCOMPARE(form.panel().text(txt2), std::string("1"));
    }

    // A beat whose drawing takes 40 ms does not push back the ones after
    // it: the heartbeat runs on from Start, so when a beat's drawing is done
    // the next beat is due at most 60 ms later. Were the heartbeat started
    // afresh on each beat, every beat would wait a whole period from the end
    // of the one before, and the lamps would drift late. The timer's own
    // account of when it fires next is read right after each beat's drawing:
    // a loaded machine only makes that wait shorter, never longer.
    void aSlowBeatDoesNotDelayTheNext() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        flushPaints(form);
        constexpr int drawingMs = 40;
        SlowPaints slow(&form, drawingMs);
        int beats = 0;
        int longestWait = 0;
        // After the window's own handler of the beat, and so after its drawing.
        connect(heartbeatOf(form), &QTimer::timeout, &form, [&] {
            ++beats;
            longestWait = std::max(longestWait, heartbeatOf(form)->remainingTime());
        });
        form.deliver(panel::Event::Command1Click);
        QVERIFY2(QTest::qWaitFor([&] { return beats >= 5; }, 30000),
                 qPrintable(QStringLiteral("only %1 of 5 beats in 30 s").arg(beats)));
        form.deliver(panel::Event::Command2Click);
        // Halfway between the longest a sound heartbeat can leave (the period
        // less the drawing) and the whole period a restarted one waits.
        const int bound = panel::Session::beatMs - drawingMs / 2;
        QVERIFY2(longestWait <= bound,
                 qPrintable(QStringLiteral("after a beat whose drawing took %1 ms the next was "
                                           "still %2 ms away (at most %3): the wait began after "
                                           "the drawing")
                                .arg(drawingMs)
                                .arg(longestWait)
                                .arg(bound)));
    }

    void noBeatWhileIdle() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QSignalSpy beats(heartbeatOf(form), &QTimer::timeout);
        QTest::qWait(350);
        QCOMPARE(beats.count(), 0);
        QCOMPARE(form.panel().text(txt1), std::string("0"));
        QCOMPARE(form.panel().text(txt2), std::string("0"));
        QVERIFY(!form.panel().isVisible(LED2));
        // The same after a run has been stopped.
        form.deliver(panel::Event::Command1Click);
        QTRY_VERIFY(beats.count() >= 2);
        form.deliver(panel::Event::Command2Click);
        const std::string middle = form.panel().text(txt1);
        const std::string bottom = form.panel().text(txt2);
        beats.clear();
        QTest::qWait(350);
        QCOMPARE(beats.count(), 0);
        QCOMPARE(form.panel().text(txt1), middle);
        QCOMPARE(form.panel().text(txt2), bottom);
    }

    // The tests that beat by hand hold the window's own heartbeat: while it
    // is held the timer runs but no tick of it reaches the panel, however long
    // the test waits.
    void aHeldHeartbeatLetsNoTickThrough() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QVERIFY(holdHeartbeat(form));
        form.deliver(panel::Event::Command1Click);
        QVERIFY(heartbeatOf(form)->isActive());
        QTest::qWait(350);
        QCOMPARE(form.panel().text(txt1), std::string("0"));
        form.beat();
        QCOMPARE(form.panel().text(txt1), std::string("1"));
        QVERIFY(form.isTimerRunning(Timer1));
    }

    // Started by a key, the real timers animate the panel live.
    void runsLive() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QSignalSpy beats(heartbeatOf(form), &QTimer::timeout);
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(beats.count() >= 3, 5000);
        QVERIFY(form.panel().text(txt1) != "0");
        QVERIFY(form.panel().text(txt2) != "0");
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        QVERIFY(!heartbeatOf(form)->isActive());
    }

    void noTickAfterClose() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        form.deliver(panel::Event::Command1Click);
        QSignalSpy beats(heartbeatOf(form), &QTimer::timeout);
        QVERIFY(form.close());
        QVERIFY(!heartbeatOf(form)->isActive());
        const std::string middle = form.panel().text(txt1);
        QTest::qWait(250);
        QCOMPARE(beats.count(), 0);
        QCOMPARE(form.panel().text(txt1), middle);
        for (panel::ElementId id : timers) {
            QVERIFY(!form.isTimerRunning(id));
        }
        // A click that still arrives (queued behind the close, or a screen
        // reader's press on the hidden button) starts nothing again.
        button(form, Command1)->click();
        QVERIFY(!heartbeatOf(form)->isActive());
        QCOMPARE(form.panel().text(txt1), middle);
    }

    // A beat draws what it changed before it returns, so that the program
    // wakes once per beat; a click leaves its boxes to the next round of the
    // event loop, to be drawn together with the buttons' own change of look.
    void aBeatDrawsAtOnceAClickWithTheEventLoop() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QVERIFY(holdHeartbeat(form));
        PaintRecorder recorder(&form);
        flushPaints(form);

        recorder.paints = 0;
        form.deliver(panel::Event::Command1Click);
        QCOMPARE(recorder.paints, 0);
        flushPaints(form);
        QVERIFY(recorder.paints > 0);

        for (int beat = 1; beat <= 2; ++beat) {
            recorder.painted = {};
            recorder.paints = 0;
            form.beat();
            QVERIFY2(recorder.paints == 1, qPrintable(QStringLiteral("beat %1").arg(beat)));
            QVERIFY2(recorder.painted.contains(elementBox(LED1)),
                     qPrintable(QStringLiteral("beat %1").arg(beat)));
        }
    }

    // After each event the window redraws the boxes of the shapes that
    // changed and nothing else.
    void redrawsOnlyTheChangedBoxes() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QVERIFY(holdHeartbeat(form));
        PaintRecorder recorder(&form);
        flushPaints(form);

        recorder.painted = {};
        form.deliver(panel::Event::Command1Click);
        flushPaints(form);
        const QRegion started = boxes({Block1, Block2, LED2, Bar1, Bar2, L1, L2});
        // Moving the focus redraws the buttons as well.
        const QRegion buttons = boxes({Command1, Command2});
        QCOMPARE(recorder.painted - buttons, started);

        const struct {
            QRegion expected;
        } beats[] = {
            // Beat 1: the blinker turns over, the middle row lights pair 1.
            {boxes({LED1, LED2, MidLED(1), MidLED(5)})},
            // Beat 2: the middle row moves on; the bottom row's first tick.
            {boxes({LED1, LED2, MidLED(1), MidLED(5), MidLED(2), MidLED(6), GndLED(1), GndLED(5)})},
            // Beat 3: the middle row alone moves.
            {boxes({LED1, LED2, MidLED(2), MidLED(6), MidLED(3), MidLED(7)})},
            // Beat 4: both rows move.
            {boxes({LED1, LED2, MidLED(3), MidLED(7), MidLED(4), MidLED(8), GndLED(1), GndLED(5),
                    GndLED(2), GndLED(6)})},
        };
        int n = 0;
        for (const auto& beat : beats) {
            ++n;
            recorder.painted = {};
            recorder.paints = 0;
            recorder.childPaints = 0;
            form.beat();
            // Drawn before the beat returns, in one paint, without a turn of
            // the event loop; and nothing is left over for later. The lamps
            // lie under no widget that paints: a step costs no other paint.
            QVERIFY2(recorder.paints == 1, qPrintable(QStringLiteral("beat %1").arg(n)));
            QVERIFY2(recorder.childPaints == 0,
                     qPrintable(QStringLiteral("beat %1 painted %2 other widgets")
                                    .arg(n)
                                    .arg(recorder.childPaints)));
            QVERIFY2(recorder.painted == beat.expected,
                     qPrintable(QStringLiteral("beat %1").arg(n)));
            flushPaints(form);
            QVERIFY2(recorder.paints == 1,
                     qPrintable(QStringLiteral("beat %1 painted again later").arg(n)));
        }

        recorder.painted = {};
        form.deliver(panel::Event::Command2Click);
        flushPaints(form);
        QCOMPARE(recorder.painted - buttons, boxes({Block1, Block2, LED2, Bar1, Bar2, L1, L2,
                                                    MidLED(4), MidLED(8), GndLED(2), GndLED(6)}));

        // An event that changes nothing visible redraws nothing.
        recorder.painted = {};
        recorder.paints = 0;
        form.deliver(panel::Event::Command2Click);
        flushPaints(form);
        QCOMPARE(recorder.painted - buttons, QRegion());
    }

    // What is on screen after a run of partial redraws is what a full redraw
    // of the same state shows.
    // Read from the window's backing store itself, in device pixels: the
    // offscreen screen's own grabs come back at logical size.
    void partialRedrawsAddUpToTheWholeLook() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QVERIFY(holdHeartbeat(form));
        flushPaints(form);
        form.deliver(panel::Event::Command1Click);
        for (int beat = 0; beat < 7; ++beat) {
            form.beat();
            flushPaints(form);
        }
        form.deliver(panel::Event::Command1Click);
        form.beat();
        flushPaints(form);
        QPaintDevice* store = form.backingStore()->paintDevice();
        QVERIFY(store && store->devType() == QInternal::Image);
        const QImage onScreen = static_cast<QImage*>(store)->convertToFormat(QImage::Format_RGB32);
        const QImage whole = grabImage(form);
        QCOMPARE(onScreen.size(), whole.size());
        QCOMPARE(onScreen.devicePixelRatio(), whole.devicePixelRatio());
        QVERIFY(onScreen == whole);
    }
};

QTEST_MAIN(FormTimerTest)
#include "FormTimerTest.moc"
