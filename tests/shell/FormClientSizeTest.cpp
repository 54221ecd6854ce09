// The window's client area in device pixels at each usual density, on
// offscreen screens of 96 to 288 dpi side by side (seven-densities.json):
// the size the Windows window has at the same dpi, worked out once in the
// panel's layout.
#include "ShellTestSupport.h"

#include "panel/Layout.h"

#include <QGuiApplication>
#include <QScreen>

using namespace shelltest;

class FormClientSizeTest : public QObject {
    Q_OBJECT

  private slots:
    void hasTheLayoutsClientSizeAtEachDensity_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        const struct {
            int dpi;
            QSize size;
        } cases[] = {
            {96, {341, 126}},  {120, {426, 158}}, {144, {512, 189}},  {168, {597, 221}},
            {192, {682, 252}}, {240, {853, 315}}, {288, {1023, 378}},
        };
        for (const auto& c : cases) {
            QTest::addRow("%d dpi", c.dpi) << c.dpi << c.size;
        }
    }

    void hasTheLayoutsClientSizeAtEachDensity() {
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        QScreen* screen = nullptr;
        for (QScreen* s : QGuiApplication::screens()) {
            if (qRound(s->devicePixelRatio() * 96) == dpi) {
                screen = s;
            }
        }
        if (screen == nullptr) {
            QSKIP("needs the offscreen screens of seven-densities.json");
        }
        Form1 form;
        QVERIFY(showAndActivate(form));
        const panel::Rect client = panel::clientAreaPixels();
        form.move(screen->geometry().topLeft() + QPoint(client.left, client.top));
        QCoreApplication::processEvents();
        QCOMPARE(form.screen(), screen);
        const QImage drawn = grabImage(form);
        QCOMPARE(drawn.devicePixelRatio(), screen->devicePixelRatio());
        QCOMPARE(drawn.size(), size);
        const panel::Size shared = panel::clientSize(screen->devicePixelRatio());
        QCOMPARE(drawn.size(), QSize(shared.width, shared.height));
        // The last column and row are the margin, painted black like the
        // rest of it: nothing of the window is left unpainted at its edges.
        QCOMPARE(drawn.pixel(size.width() - 1, size.height() - 1) & 0xFFFFFF, 0u);
    }
};

QTEST_MAIN(FormClientSizeTest)
#include "FormClientSizeTest.moc"
