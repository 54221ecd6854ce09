// Which of the toolkit's window systems the window takes for Wayland, where
// it fixes only its least size and leaves the maximised state by itself
// (elsewhere it fixes its size, and a compositor ends a client whose fixed
// window does not fill the maximised state it asked for).
#include "DisplayCheck.h"

#include <QTest>

class DisplayCheckTest : public QObject {
    Q_OBJECT

  private slots:
    void waylandByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wayland");
        QTest::newRow("wayland") << QStringLiteral("wayland") << true;
        QTest::newRow("wayland-egl") << QStringLiteral("wayland-egl") << true;
        QTest::newRow("wayland-brcm") << QStringLiteral("wayland-brcm") << true;
        QTest::newRow("wayland-xcomposite-egl") << QStringLiteral("wayland-xcomposite-egl") << true;
        QTest::newRow("xcb") << QStringLiteral("xcb") << false;
        QTest::newRow("offscreen") << QStringLiteral("offscreen") << false;
        QTest::newRow("eglfs") << QStringLiteral("eglfs") << false;
        QTest::newRow("vnc") << QStringLiteral("vnc") << false;
        QTest::newRow("minimal") << QStringLiteral("minimal") << false;
        // An X server on a Wayland desktop is X11 to the window.
        QTest::newRow("xwayland") << QStringLiteral("xwayland") << false;
        QTest::newRow("none") << QString() << false;
    }

    void waylandByName() {
        QFETCH(QString, name);
        QFETCH(bool, wayland);
        QCOMPARE(displaycheck::isWayland(name), wayland);
    }
};

QTEST_APPLESS_MAIN(DisplayCheckTest)
#include "DisplayCheckTest.moc"
