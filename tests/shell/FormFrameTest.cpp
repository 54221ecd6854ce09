// The window's frame holds: it keeps its own size, returns from any
// maximised or full-screen state a desktop puts it in, and shows nothing of
// the panel beyond its own area while a desktop holds it larger.
#include "ShellTestSupport.h"

#include "FrameDecision.h"
#include "FrameKeeper.h"
#include "QtGeometry.h"
#include "panel/Layout.h"

#include <QWindow>

using namespace shelltest;

namespace {

QRect ownGeometry() {
    return toQRect(panel::clientAreaPixels());
}

Qt::WindowStates shownState(const Form1& form) {
    return form.windowState() & ~Qt::WindowActive;
}

// A window manager that keeps forcing a size on the window: whenever the
// window's client area is not that size, it sets it again, as the window
// system would after each of the window's own requests.
class StubbornManager : public QObject {
  public:
    StubbornManager(QWindow* window, QSize forced) : window_(window), forced_(forced) {
        connect(window, &QWindow::widthChanged, this, &StubbornManager::force);
        connect(window, &QWindow::heightChanged, this, &StubbornManager::force);
        window_->resize(forced_);
    }
    // How often the window asked to be another size and was forced back.
    int forcings() const { return forcings_; }

  private:
    void force() {
        if (window_->size() != forced_ && !answering_) {
            ++forcings_;
            // Answered later, as a manager's answer comes from the server.
            answering_ = true;
            QTimer::singleShot(1, window_, [this] {
                answering_ = false;
                window_->resize(forced_);
            });
        }
    }

    QWindow* window_;
    QSize forced_;
    int forcings_ = 0;
    bool answering_ = false;
};

} // namespace

class FormFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void returnsFromFillingStates_data() {
        QTest::addColumn<Qt::WindowStates>("given");
        QTest::addColumn<Qt::WindowStates>("expected");
        QTest::addColumn<QPoint>("movedTo");
        const QPoint unmoved = ownGeometry().topLeft();
        QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized)
                                   << Qt::WindowStates(Qt::WindowNoState) << unmoved;
        QTest::newRow("full screen") << Qt::WindowStates(Qt::WindowFullScreen)
                                     << Qt::WindowStates(Qt::WindowNoState) << unmoved;
        QTest::newRow("maximised and full screen")
            << (Qt::WindowMaximized | Qt::WindowFullScreen) << Qt::WindowStates(Qt::WindowNoState)
            << unmoved;
        // Minimised, to come back at its own size rather than maximised.
        QTest::newRow("minimised over maximised")
            << (Qt::WindowMinimized | Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowMinimized)
            << unmoved;
        // Back to where the user had moved it, not to where it opened.
        QTest::newRow("maximised after a move")
            << Qt::WindowStates(Qt::WindowMaximized) << Qt::WindowStates(Qt::WindowNoState)
            << QPoint(200, 150);
    }

    void returnsFromFillingStates() {
        QFETCH(Qt::WindowStates, given);
        QFETCH(Qt::WindowStates, expected);
        QFETCH(QPoint, movedTo);
        Form1 form;
        QVERIFY(showAndActivate(form));
        form.setGeometry(QRect(movedTo, ownGeometry().size()));
        QTRY_COMPARE(form.geometry().topLeft(), movedTo);

        form.setWindowState(given);
        QTRY_COMPARE(shownState(form), expected);
        QCOMPARE(form.geometry(), QRect(movedTo, ownGeometry().size()));
        // It stays so: nothing brings the filling state back.
        QTest::qWait(50);
        QCOMPARE(shownState(form), expected);
        QCOMPARE(form.geometry(), QRect(movedTo, ownGeometry().size()));
    }

    // A window manager that resizes or moves the window in its normal state
    // (some let a resize through, and there is no manager at all to refuse
    // one): the window goes straight back to its own size and place, and
    // stays there.
    void returnsFromOutsideChanges_data() {
        QTest::addColumn<QRect>("forced");
        const QPoint place = ownGeometry().topLeft();
        QTest::newRow("larger") << QRect(place, QSize(600, 400));
        QTest::newRow("smaller") << QRect(place, QSize(120, 60));
        QTest::newRow("one pixel wider") << QRect(place, ownGeometry().size() + QSize(1, 0));
        QTest::newRow("larger and elsewhere") << QRect(QPoint(10, 20), QSize(800, 500));
    }

    void returnsFromOutsideChanges() {
        QFETCH(QRect, forced);
        Form1 form;
        QVERIFY(showAndActivate(form));
        form.windowHandle()->setGeometry(forced);
        QTRY_COMPARE(form.geometry(), ownGeometry());
        QTest::qWait(2 * FrameKeeper::settleMs);
        QCOMPARE(form.geometry(), ownGeometry());
        QCOMPARE(shownState(form), Qt::WindowStates(Qt::WindowNoState));
    }

    // Moved by the user, then resized from outside: back at the new place.
    void returnsToWhereTheUserMovedIt() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        const QPoint moved(300, 200);
        form.windowHandle()->setPosition(moved);
        QTRY_COMPARE(form.geometry().topLeft(), moved);
        // The move has ended before the next change comes.
        QTest::qWait(2 * FrameKeeper::settleMs);
        form.windowHandle()->resize(600, 400);
        QTRY_COMPARE(form.geometry(), QRect(moved, ownGeometry().size()));
    }

    // A manager that keeps forcing a size is not fought for ever: the window
    // gives up after a few tries, still shows its panel in its own area and
    // black beyond it, and once the frame holds again it keeps it again.
    void givesUpOnAStubbornManager() {
        Form1 reference;
        QVERIFY(showAndActivate(reference));
        const QImage own = grabImage(reference);

        Form1 form;
        QVERIFY(showAndActivate(form));
        const QSize forced(420, 260);
        int forcings = 0;
        {
            StubbornManager manager(form.windowHandle(), forced);
            QTRY_VERIFY(manager.forcings() > 0);
            QTest::qWait((frame::maxTries + 4) * (FrameKeeper::settleMs + FrameKeeper::withdrawMs));
            forcings = manager.forcings();
            QVERIFY2(forcings <= frame::maxTries,
                     qPrintable(QStringLiteral("asked %1 times").arg(forcings)));
            QTest::qWait(3 * FrameKeeper::settleMs);
            QCOMPARE(manager.forcings(), forcings);
        }
        QVERIFY(form.isVisible());
        QCOMPARE(form.size(), forced);
        const QImage image = grabImage(form);
        const QRect area({0, 0}, ownGeometry().size());
        QCOMPARE(image.copy(deviceRect(image, area)), own);
        const QString fault = firstPixelNotOf(
            image, QRect(area.width(), 0, forced.width() - area.width(), forced.height()),
            qRgb(0, 0, 0));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // The manager lets go: the frame holds, and a later forced size is
        // undone again.
        form.windowHandle()->resize(ownGeometry().size());
        QTRY_COMPARE(form.size(), ownGeometry().size());
        QTest::qWait(2 * FrameKeeper::settleMs);
        form.windowHandle()->resize(600, 400);
        QTRY_COMPARE(form.geometry(), ownGeometry());
    }

    // A request for another size leaves the window at its own.
    void keepsItsOwnSize() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QCOMPARE(form.minimumSize(), ownGeometry().size());
        QCOMPARE(form.maximumSize(), ownGeometry().size());
        for (QSize request : {QSize(420, 260), QSize(1, 1), QSize(3000, 2000)}) {
            form.resize(request);
            QCOMPARE(form.size(), ownGeometry().size());
        }
        form.setGeometry(QRect(ownGeometry().topLeft(), QSize(800, 600)));
        QCOMPARE(form.geometry(), ownGeometry());
    }

    // Held larger than its own size (as a Wayland compositor may, for the
    // moment before the window returns from maximised), the window is black
    // beyond its own area, where the labels lie, and unchanged within it.
    void blackBeyondItsOwnArea() {
        Form1 reference;
        QVERIFY(showAndActivate(reference));
        const QImage own = grabImage(reference);

        Form1 form;
        form.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QVERIFY(showAndActivate(form));
        form.resize(420, 260);
        const QImage image = grabImage(form);
        QCOMPARE(image.deviceIndependentSize().toSize(), QSize(420, 260));
        const QRect area({0, 0}, ownGeometry().size());
        for (QRect beyond : {QRect(area.width(), 0, 420 - area.width(), 260),
                             QRect(0, area.height(), 420, 260 - area.height())}) {
            const QString fault = firstPixelNotOf(image, beyond, qRgb(0, 0, 0));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        QCOMPARE(image.copy(deviceRect(image, area)), own);
    }
};

QTEST_MAIN(FormFrameTest)
#include "FormFrameTest.moc"
