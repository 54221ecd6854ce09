// The window's frame holds: it keeps its own size, returns from any
// maximised or full-screen state a desktop puts it in, and shows nothing of
// the panel beyond its own area while a desktop holds it larger.
#include "ShellTestSupport.h"

#include "QtGeometry.h"
#include "panel/Layout.h"

using namespace shelltest;

namespace {

QRect ownGeometry() {
    return toQRect(panel::clientAreaPixels());
}

Qt::WindowStates shownState(const Form1& form) {
    return form.windowState() & ~Qt::WindowActive;
}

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
