// Thousands of random keys and clicks on the real window while its timers
// run: nothing crashes, what must hold holds after every input and every
// beat, the screen always shows what a fresh drawing would, and a final Stop
// brings back the idle look exactly.

#include "BeatWatcher.h"
#include "Form1.h"
#include "PanelInvariants.h"
#include "QtGeometry.h"
#include "ScreenCheck.h"
#include "panel/Layout.h"

#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#ifndef ZENTAPHYL_STORM_INPUTS
// Can be set at build time. The count must be large enough for every kind of input to turn up, or
// the tally after the loop fails; 2000 draws over eight kinds give about 250 of each.
#define ZENTAPHYL_STORM_INPUTS 2000
#endif

namespace {

using namespace panel::names;
using reliability::button;
using reliability::flushPaints;
using reliability::Snapshot;

constexpr std::uint64_t defaultSeed = 0x5707'2026'0001ull;

// Base 0 lets the variable hold decimal, 0x hexadecimal or 0-prefixed octal. Text that does not
// start with a number gives seed 0, not the default.
std::uint64_t seed() {
    if (const char* text = std::getenv("ZENTAPHYL_STORM_SEED")) {
        return std::strtoull(text, nullptr, 0);
    }
    return defaultSeed;
}

enum class Input { Enter, Space, AltS, AltT, Tab, ClickStart, ClickStop, ClickAnywhere };
// The storm draws from this list but indexes its tally by the enumerator's value, so the list must
// hold all the enumerators, 0 to 7, once each.
constexpr Input inputs[] = {Input::Enter,     Input::Space,        Input::AltS,
                            Input::AltT,      Input::Tab,          Input::ClickStart,
                            Input::ClickStop, Input::ClickAnywhere};

const char* nameOf(Input input) {
    switch (input) {
    case Input::Enter:
        return "Enter";
    case Input::Space:
        return "Space";
    case Input::AltS:
        return "Alt and Command1's access key";
    case Input::AltT:
        return "Alt and Command2's access key";
    case Input::Tab:
        return "Tab";
    case Input::ClickStart:
        return "click on Start";
    case Input::ClickStop:
        return "click on Stop";
    case Input::ClickAnywhere:
        return "click somewhere";
    }
    return "?";
}

// Keys go to the widget that has the focus, as from a real keyboard, and to the form itself while
// nothing has it.
QWidget* keyTarget(Form1& form) {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : &form;
}

} // namespace

class InputStormTest : public QObject {
    Q_OBJECT

  private slots:
    void stormWithLiveTimers() {
        const std::uint64_t runSeed = seed();
        const QByteArray where =
            "seed " + QByteArray::number(qulonglong(runSeed)) +
            " (set ZENTAPHYL_STORM_SEED to replay; the timers make a replay close, not exact)";

        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        // Without an active window Qt reports no focus widget, and the focus check after the first
        // input would fail.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QPushButton* start = button(form, Command1);
        QPushButton* stop = button(form, Command2);
        QVERIFY(start && stop);

        // Declared after the form, to which it holds a reference, so it is destroyed first.
        reliability::BeatWatcher watcher(form);
        std::mt19937_64 rng(runSeed);
        int counts[std::size(inputs)] = {};
        for (int i = 0; i < ZENTAPHYL_STORM_INPUTS; ++i) {
            const Input input = inputs[rng() % std::size(inputs)];
            ++counts[static_cast<int>(input)];
            switch (input) {
            case Input::Enter:
                QTest::keyClick(keyTarget(form), Qt::Key_Return);
                break;
            case Input::Space:
                QTest::keyClick(keyTarget(form), Qt::Key_Space);
                break;
            case Input::AltS:
                QTest::keyClick(keyTarget(form), windowtest::accessKeyOf(Command1),
                                Qt::AltModifier);
                break;
            case Input::AltT:
                QTest::keyClick(keyTarget(form), windowtest::accessKeyOf(Command2),
                                Qt::AltModifier);
                break;
            case Input::Tab:
                QTest::keyClick(keyTarget(form), Qt::Key_Tab);
                break;
            case Input::ClickStart:
                QTest::mouseClick(start, Qt::LeftButton);
                break;
            case Input::ClickStop:
                QTest::mouseClick(stop, Qt::LeftButton);
                break;
            case Input::ClickAnywhere: {
                // The point runs from 0 to width - 1 and from 0 to height - 1. childAt gives null
                // over the bare form, and QTest delivers the click to the widget it is given, so
                // the point is mapped into that widget's own coordinates.
                const panel::Rect client = panel::clientAreaPixels();
                const QPoint at(int(rng() % unsigned(client.width)),
                                int(rng() % unsigned(client.height)));
                QWidget* under = form.childAt(at);
                QWidget* target = under != nullptr ? under : &form;
                QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&form, at));
                break;
            }
            }
            const QByteArray step =
                where + ", input " + QByteArray::number(i) + " (" + nameOf(input) + ")";
            // Checks the panel straight after the input, before the waiting below lets a beat in.
            watcher.sync();
            QVERIFY2(!watcher.fault(), (step + ": " + watcher.faultText()).constData());
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus == start || focus == stop,
                     (step + ": the keyboard focus left the two buttons").constData());

            // Let the timers in now and then: mostly for a few milliseconds
            // between bursts of input, sometimes for a few beats.
            const bool running = form.panel().isEnabled(Timer1);
            // While running, 1 round in 24 waits 100 to 299 ms; while idle, when no beats are due,
            // 1 in 96. Of the rest, 1 in 6 waits 0 to 29 ms and the others just handle pending
            // events. How many numbers are drawn depends on the branch, so a click that lands in
            // another round can shift the inputs after it.
            if (rng() % (running ? 24 : 96) == 0) {
                QTest::qWait(100 + int(rng() % 200));
            } else if (rng() % 6 == 0) {
                QTest::qWait(int(rng() % 30));
            } else {
                QCoreApplication::processEvents();
            }
            // The watcher also records faults from beats that came during the wait, so it is asked
            // again; the message names the input just before them.
            QVERIFY2(!watcher.fault(), (step + ": " + watcher.faultText()).constData());
            // With 2000 inputs the screen is compared 80 times, at input 0, 25 and so on up to
            // 1975. Pending paints are flushed first, so that a repaint still waiting is not taken
            // for a wrong picture.
            if (i % 25 == 0) {
                flushPaints(form);
                const auto drawing = reliability::screenMatchesFreshDrawing(form);
                QVERIFY2(!drawing, (step + ": " + drawing.value_or("").c_str()).constData());
            }
        }
        // A storm that missed a kind of input, or ran without a beat, would prove nothing about
        // it.
        for (Input input : inputs) {
            QVERIFY2(counts[static_cast<int>(input)] > 0, nameOf(input));
        }
        QVERIFY2(watcher.beats() > 0, "no beat came during the storm");
        qInfo("%d inputs, %d beats of the timers among them", ZENTAPHYL_STORM_INPUTS,
              watcher.beats());

        // A final Stop: the idle look exactly, the counters as the chasers left them.
        QTest::mouseMove(&form, QPoint(4, 4));
        QTest::mouseClick(stop, Qt::LeftButton);
        QCoreApplication::processEvents();
        flushPaints(form);
        QVERIFY(!windowtest::isTimerRunning(form, FastTimer) &&
                !windowtest::isTimerRunning(form, Timer1) &&
                !windowtest::isTimerRunning(form, Timer2));
        Snapshot after = Snapshot::of(form.panel());
        const Snapshot idle = Snapshot::of(panel::Panel{});
        // Stop keeps the counters, so their texts are made equal before the comparison, which then
        // covers the shapes and timers.
        after.texts = idle.texts;
        QVERIFY2(after == idle, (where + ": Stop left a look other than the idle one").constData());
        QCOMPARE(QApplication::focusWidget(), start);

        // And the screen shows just what a window that never ran shows.
        Form1 fresh;
        fresh.setGeometry(form.geometry());
        const QImage seen = reliability::onScreen(form);
        const QImage expected = reliability::drawnAfresh(fresh);
        QCOMPARE(seen.size(), expected.size());
        // Cut off at Command1's left edge: the start button has the focus in the used window,
        // while the fresh window is never shown, so the buttons may be drawn differently in the
        // two.
        const QRect panelArea(0, 0, elementBox(Command1).left(), panel::clientAreaPixels().height);
        QVERIFY2(
            seen.copy(panelArea) == expected.copy(panelArea),
            (where + ": after Stop the screen differs from a window that never ran").constData());
    }
};

QTEST_MAIN(InputStormTest)
#include "InputStormTest.moc"
