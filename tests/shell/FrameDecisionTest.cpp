// What the window does about its frame when a manager ignores every step it
// takes: the steps come in a bounded sequence, the window is mapped afresh
// only where the program places its own window, a minimised window only
// leaves its filling state, and a place the user chose becomes its own.
#include "FrameDecision.h"

#include <QTest>

#include <vector>

using frame::Step;
using frame::View;

Q_DECLARE_METATYPE(frame::View)
Q_DECLARE_METATYPE(std::vector<frame::Step>)

namespace {

// The steps taken while the window stays as given, until one leaves it
// alone, counting each step as a try as the window does.
std::vector<Step> stepsAgainstAnIgnoringManager(View view) {
    std::vector<Step> steps;
    for (int guard = 0; guard < 20; ++guard) {
        const Step step = frame::nextStep(view);
        steps.push_back(step);
        if (step != Step::PutBack && step != Step::MapAgain) {
            break;
        }
        ++view.tries;
    }
    return steps;
}

View maximised() {
    View view;
    view.filling = true;
    view.atOwnSize = false;
    view.atOwnPlace = false;
    return view;
}

} // namespace

class FrameDecisionTest : public QObject {
    Q_OBJECT

  private slots:
    void stepsWhileTheManagerIgnoresThem_data() {
        QTest::addColumn<View>("view");
        QTest::addColumn<std::vector<Step>>("expected");

        QTest::newRow("maximised on X11")
            << maximised()
            << std::vector{Step::PutBack, Step::PutBack, Step::MapAgain, Step::GiveUp};
        View resized;
        resized.atOwnSize = false;
        QTest::newRow("resized on X11")
            << resized << std::vector{Step::PutBack, Step::PutBack, Step::MapAgain, Step::GiveUp};
        // The compositor places the window and sizes it: only the state is
        // asked for, and a size other than its own is the compositor's.
        View onWayland = maximised();
        onWayland.placesItself = false;
        QTest::newRow("maximised on Wayland")
            << onWayland << std::vector{Step::PutBack, Step::PutBack, Step::PutBack, Step::GiveUp};
        View largerOnWayland = resized;
        largerOnWayland.placesItself = false;
        QTest::newRow("larger on Wayland") << largerOnWayland << std::vector{Step::Settled};
        View minimised = maximised();
        minimised.minimised = true;
        QTest::newRow("minimised over maximised")
            << minimised << std::vector{Step::PutBack, Step::PutBack, Step::PutBack, Step::Wait};
        // Moved at its own size in the normal state: the user's place.
        View moved;
        moved.atOwnPlace = false;
        QTest::newRow("moved") << moved << std::vector{Step::TakePlace};
        // Put elsewhere on its way back: back to its place, until the
        // manager has had its way three times.
        View displaced = moved;
        displaced.tries = 1;
        QTest::newRow("elsewhere on its way back")
            << displaced << std::vector{Step::PutBack, Step::PutBack, Step::TakePlace};
        QTest::newRow("as it should be") << View{} << std::vector{Step::Settled};
    }

    void stepsWhileTheManagerIgnoresThem() {
        QFETCH(View, view);
        QFETCH(std::vector<Step>, expected);
        const std::vector<Step> steps = stepsAgainstAnIgnoringManager(view);
        QVERIFY(steps == expected);
    }
};

QTEST_APPLESS_MAIN(FrameDecisionTest)
#include "FrameDecisionTest.moc"
