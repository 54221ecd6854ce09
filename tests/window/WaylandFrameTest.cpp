// The window on a Wayland compositor, natively: it opens and stays up, and a
// maximised or full-screen state the compositor gives it (as a click on the
// maximise button of Qt's own title bar asks for) ends at once, back at its
// own size, without the compositor ending the program for a surface that
// does not fill the state.
#include "Form1.h"
#include "QtGeometry.h"
#include "panel/Layout.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QTest>
#include <QWindow>

namespace {

QSize ownSize() {
    return toQRect(panel::clientAreaPixels()).size();
}

// The largest size the window has had: a compositor that maximised it made
// it larger for a moment.
class LargestSize : public QObject {
  public:
    explicit LargestSize(QWidget& widget) { widget.installEventFilter(this); }
    QSize value;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            value = value.expandedTo(static_cast<QResizeEvent*>(event)->size());
        }
        return false;
    }
};

QtMessageHandler usualHandler = nullptr;
bool connectionLost = false;

void watchConnection(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("Protocol error")) ||
        message.contains(QLatin1String("does not match"))) {
        connectionLost = true;
    }
    usualHandler(type, context, message);
}

} // namespace

class WaylandFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        usualHandler = qInstallMessageHandler(watchConnection);
    }

    void opensAndStaysUp() {
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), ownSize());
        QTest::qWait(300);
        QVERIFY(form.isVisible());
        QCOMPARE(form.size(), ownSize());
        QVERIFY(!connectionLost);
    }

    void returnsFromFillingStates_data() {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximised") << Qt::WindowMaximized;
        QTest::newRow("full screen") << Qt::WindowFullScreen;
    }

    void returnsFromFillingStates() {
        QFETCH(Qt::WindowState, state);
        Form1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        LargestSize largest(form);
        // What Qt's title bar does on a click of its maximise button.
        form.windowHandle()->setWindowStates(state);
        QTRY_VERIFY(largest.value.width() > ownSize().width() || connectionLost);
        QVERIFY2(!connectionLost, "the compositor ended the program's connection");
        QTRY_COMPARE(form.windowState() & ~Qt::WindowActive, Qt::WindowStates(Qt::WindowNoState));
        QTRY_COMPARE(form.size(), ownSize());
        QTest::qWait(200);
        QCOMPARE(form.windowState() & ~Qt::WindowActive, Qt::WindowStates(Qt::WindowNoState));
        QCOMPARE(form.size(), ownSize());
        QVERIFY(form.isVisible());
        QVERIFY(!connectionLost);
    }
};

QTEST_MAIN(WaylandFrameTest)
#include "WaylandFrameTest.moc"
