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

const panel::ElementId timers[] = {FastTimer, Timer1, Timer2};

} // namespace

class FormTimerTest : public QObject {
    Q_OBJECT

  private slots:
    // One heartbeat drives the three timers, at the core's beat.
    void theHeartbeatBeatsTheCoresBeat() {
        Form1 form;
        QTimer* heartbeat = heartbeatOf(form);
        QVERIFY(heartbeat);
        QCOMPARE(heartbeat->interval(), panel::Session::beatMs);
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
                QCOMPARE(isTimerRunning(form, id), running);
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

    // Each of the window's beats is one beat of the panel's session: the
    // timers that are due tick, in phase (when they are due is the core's
    // business). A Start while running keeps the phase, a Start after Stop
    // begins afresh.
    void eachBeatIsOneBeatOfTheSession() {
        Form1 form;
        QVERIFY(holdHeartbeat(form));
        panel::Session expected;
        const auto both = [&](auto step) {
            step(form);
            step(expected);
        };
        const auto deliver = [&](panel::Event event) {
            both([event](auto& w) { w.deliver(event); });
        };
        const auto beats = [&](int n, const char* what) {
            for (int beat = 1; beat <= n; ++beat) {
                both([](auto& w) { w.beat(); });
                const QString wrong = differences(form.panel(), expected.panel());
                QVERIFY2(
                    wrong.isEmpty(),
                    qPrintable(QStringLiteral("%1, beat %2: %3").arg(what).arg(beat).arg(wrong)));
            }
        };
        deliver(panel::Event::Command1Click);
        beats(3 * beatsForEveryTimer(), "running");
        deliver(panel::Event::Command1Click);
        beats(beatsForEveryTimer(), "after a second Start");
        deliver(panel::Event::Command2Click);
        beats(2, "stopped");
        deliver(panel::Event::Command1Click);
        beats(2 * beatsForEveryTimer(), "started again");
    }

    // A beat whose drawing takes a while (two fifths of the core's beat) does
    // not push back the ones after it: the heartbeat runs on from Start, so
    // when a beat's drawing is done the next beat is due at most the beat less
    // the drawing later. Were the heartbeat started afresh on each beat, every
    // beat would wait a whole beat from the end of the one before, and the
    // lamps would drift late. The timer's own account of when it fires next
    // is read right after each beat that drew something: a session of the
    // core beaten beside the window says which beats those are (a beat whose
    // ticks change nothing draws nothing, and so takes no time). A loaded
    // machine only makes that wait shorter, never longer.
    void aSlowBeatDoesNotDelayTheNext() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        flushPaints(form);
        const int beatMs = panel::Session::beatMs;
        const int drawingMs = beatMs * 2 / 5;
        SlowPaints slow(&form, drawingMs);
        panel::Session beside;
        constexpr int wanted = 5;
        int beats = 0;
        int drawingBeats = 0;
        int longestWait = 0;
        // After the window's own handler of the beat, and so after its drawing.
        connect(heartbeatOf(form), &QTimer::timeout, &form, [&] {
            ++beats;
            if (!beside.beat().boxes.empty()) {
                ++drawingBeats;
                longestWait = std::max(longestWait, heartbeatOf(form)->remainingTime());
            }
        });
        form.deliver(panel::Event::Command1Click);
        beside.deliver(panel::Event::Command1Click);
        QVERIFY2(QTest::qWaitFor([&] { return drawingBeats >= wanted; }, 30000),
                 qPrintable(QStringLiteral("only %1 of %2 beats that drew anything in 30 s (%3 "
                                           "beats in all)")
                                .arg(drawingBeats)
                                .arg(wanted)
                                .arg(beats)));
        form.deliver(panel::Event::Command2Click);
        // Halfway between the longest a sound heartbeat can leave (the beat
        // less the drawing) and the whole beat a restarted one waits.
        const int bound = beatMs - drawingMs / 2;
        QVERIFY2(longestWait <= bound,
                 qPrintable(QStringLiteral("after a beat whose drawing took %1 ms the next was "
                                           "still %2 ms away, more than the beat of %3 ms less "
                                           "half the drawing (%4): the heartbeat's wait began "
                                           "after the drawing, not at the beat")
                                .arg(drawingMs)
                                .arg(longestWait)
                                .arg(beatMs)
                                .arg(bound)));
    }

    void noBeatWhileIdle() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QSignalSpy beats(heartbeatOf(form), &QTimer::timeout);
        // Three and a half beats.
        QTest::qWait(7 * panel::Session::beatMs / 2);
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
        QTest::qWait(7 * panel::Session::beatMs / 2);
        QCOMPARE(beats.count(), 0);
        QCOMPARE(form.panel().text(txt1), middle);
        QCOMPARE(form.panel().text(txt2), bottom);
    }

    // Started by a key, the real timers animate the panel live.
    void runsLive() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QSignalSpy beats(heartbeatOf(form), &QTimer::timeout);
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        // Until every timer has ticked.
        QTRY_VERIFY_WITH_TIMEOUT(beats.count() >= beatsForEveryTimer(), 5000);
        QVERIFY(form.panel().text(txt1) != "0");
        QVERIFY(form.panel().text(txt2) != "0");
        QTest::keyClick(form.windowHandle(), Qt::Key_Return);
        QVERIFY(!heartbeatOf(form)->isActive());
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
        // Three and a half of the longest period.
        QTest::qWait(7 * beatsForEveryTimer() * panel::Session::beatMs / 2);
        QCOMPARE(form.panel().text(txt1), std::string("0"));
        QCOMPARE(form.panel().text(txt2), std::string("0"));
        beatOnePeriod(form, Timer1);
        QVERIFY(form.panel().text(txt1) != "0");
        QVERIFY(isTimerRunning(form, Timer1));
    }

    void noTickAfterClose() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        form.deliver(panel::Event::Command1Click);
        QSignalSpy beats(heartbeatOf(form), &QTimer::timeout);
        QVERIFY(form.close());
        QVERIFY(!heartbeatOf(form)->isActive());
        const std::string middle = form.panel().text(txt1);
        // Two and a half beats.
        QTest::qWait(5 * panel::Session::beatMs / 2);
        QCOMPARE(beats.count(), 0);
        QCOMPARE(form.panel().text(txt1), middle);
        for (panel::ElementId id : timers) {
            QVERIFY(!isTimerRunning(form, id));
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

        // A beat that changes something draws it in one paint before it
        // returns; one that changes nothing draws nothing.
        panel::Session expected;
        expected.deliver(panel::Event::Command1Click);
        int drawn = 0;
        for (int beat = 1; beat <= 2 * beatsForEveryTimer(); ++beat) {
            recorder.painted = {};
            recorder.paints = 0;
            form.beat();
            const QRegion changed = regionOf(expected.beat().boxes);
            const int paints = changed.isEmpty() ? 0 : 1;
            QVERIFY2(recorder.paints == paints, qPrintable(QStringLiteral("beat %1").arg(beat)));
            QVERIFY2(recorder.painted == changed, qPrintable(QStringLiteral("beat %1").arg(beat)));
            drawn += paints;
        }
        QVERIFY2(drawn >= 2, "fewer than two beats changed anything");
    }

    // After each event the window redraws the boxes of the shapes that
    // changed and nothing else.
    void redrawsOnlyTheChangedBoxes() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QVERIFY(holdHeartbeat(form));
        PaintRecorder recorder(&form);
        flushPaints(form);

        // What the panel's session says each step changed, driven alongside.
        panel::Session expected;
        recorder.painted = {};
        form.deliver(panel::Event::Command1Click);
        flushPaints(form);
        const QRegion started = regionOf(expected.deliver(panel::Event::Command1Click).boxes);
        QVERIFY(!started.isEmpty());
        // Moving the focus redraws the buttons as well.
        const QRegion buttons = boxes({Command1, Command2});
        QCOMPARE(recorder.painted - buttons, started);

        int lampSteps = 0;
        for (int n = 1; n <= 2 * beatsForEveryTimer(); ++n) {
            recorder.painted = {};
            recorder.paints = 0;
            recorder.childPaints = 0;
            form.beat();
            const QRegion changed = regionOf(expected.beat().boxes);
            lampSteps += changed.isEmpty() ? 0 : 1;
            // Drawn before the beat returns, in one paint, without a turn of
            // the event loop; and nothing is left over for later. The lamps
            // lie under no widget that paints: a step costs no other paint.
            const int paints = changed.isEmpty() ? 0 : 1;
            QVERIFY2(recorder.paints == paints, qPrintable(QStringLiteral("beat %1").arg(n)));
            QVERIFY2(recorder.childPaints == 0,
                     qPrintable(QStringLiteral("beat %1 painted %2 other widgets")
                                    .arg(n)
                                    .arg(recorder.childPaints)));
            QVERIFY2(recorder.painted == changed, qPrintable(QStringLiteral("beat %1").arg(n)));
            flushPaints(form);
            QVERIFY2(recorder.paints == paints,
                     qPrintable(QStringLiteral("beat %1 painted again later").arg(n)));
        }
        QVERIFY2(lampSteps >= 2, "fewer than two beats changed anything");

        recorder.painted = {};
        form.deliver(panel::Event::Command2Click);
        flushPaints(form);
        QCOMPARE(recorder.painted - buttons,
                 regionOf(expected.deliver(panel::Event::Command2Click).boxes));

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
