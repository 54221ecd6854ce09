// The window's settings and its idle and running looks, checked by the
// pixels of the grabbed window at the elements' boxes.
#include "ShellTestSupport.h"

#include "Identity.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace panel::names;
using namespace shelltest;
namespace colours = panel::colours;

namespace {

const panel::ElementId masks[] = {Block1, Block2, Bar1, Bar2, L1, L2};

// The rectangle shapes: the masks and the middle row.
std::vector<panel::ElementId> rectangleShapes() {
    std::vector<panel::ElementId> shapes;
    for (std::size_t row = 0; row < panel::elementCount; ++row) {
        const panel::Element& e = panel::entry(panel::ElementId{row});
        if (e.kind == panel::Kind::Shape && e.form == panel::Form::Rectangle) {
            shapes.push_back(panel::ElementId{row});
        }
    }
    return shapes;
}

// The device pixels up to two away from a rectangle shape's device box that
// no shape shown covers: where the photograph shows beside it.
std::vector<QPoint> besideShape(const QImage& image, const panel::Panel& panel,
                                panel::ElementId shape) {
    const QRect box = deviceRect(image, elementBox(shape));
    std::vector<QPoint> beside;
    for (int y = box.top() - 2; y <= box.bottom() + 2; ++y) {
        for (int x = box.left() - 2; x <= box.right() + 2; ++x) {
            bool covered = false;
            for (std::size_t row = 0; row < panel::elementCount; ++row) {
                const panel::ElementId other{row};
                covered = covered || (panel::entry(other).kind == panel::Kind::Shape &&
                                      panel.isVisible(other) &&
                                      deviceRect(image, elementBox(other)).contains(x, y));
            }
            if (!covered) {
                beside.push_back({x, y});
            }
        }
    }
    return beside;
}

// Mean difference of horizontally neighbouring pixels, in levels per logical
// pixel: how sharp the edges in a device area are.
double edgeContrast(const QImage& image, const QRect& area, qreal scale) {
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x < area.right(); ++x) {
            sum += std::abs(qGray(image.pixel(x + 1, y)) - qGray(image.pixel(x, y)));
            ++n;
        }
    }
    return sum / n * scale;
}

QString name(panel::ElementId id) {
    const panel::Element& e = panel::entry(id);
    QString text = QString::fromUtf8(e.name.data(), static_cast<qsizetype>(e.name.size()));
    return e.index ? QStringLiteral("%1(%2)").arg(text).arg(e.index) : text;
}

} // namespace

class FormLookTest : public QObject {
    Q_OBJECT

  private slots:
    void windowSettings() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QCOMPARE(form.windowTitle(), QString::fromUtf8(identity::windowCaption));
        QCOMPARE(form.windowTitle(), QStringLiteral("Zentaphyl X - FRONT"));
        QCOMPARE(form.geometry(), toQRect(panel::clientAreaPixels()));
        QVERIFY(form.isWindow());
        QVERIFY(form.windowFlags() & Qt::WindowTitleHint);
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form.windowState(), Qt::WindowNoState);
        QVERIFY(!form.windowIcon().isNull());
        QVERIFY(!form.windowIcon().pixmap(32, 32).isNull());
    }

    // The icon holds the committed images of the sizes title bars and task
    // bars draw it at, on screens of normal and of twice the density, each
    // as it is, not scaled from another size.
    void windowIconIsCrispAtOneAndTwoTimes() {
        Form1 form;
        const QIcon icon = form.windowIcon();
        const struct {
            int size;
            qreal scale;
        } uses[] = {{16, 1}, {32, 1}, {48, 1}, {64, 1}, {16, 2}, {32, 2}};
        for (const auto& use : uses) {
            const int pixels = int(use.size * use.scale);
            const QImage expected =
                QImage(
                    QStringLiteral(ZENTAPHYL_ASSETS_DIR "/icons/zentaphylfront-%1.png").arg(pixels))
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY(!expected.isNull());
            const QImage drawn = icon.pixmap(QSize(use.size, use.size), use.scale)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(drawn.size(), QSize(pixels, pixels));
            QVERIFY2(drawn == expected,
                     qPrintable(QStringLiteral("%1 px at %2x").arg(use.size).arg(use.scale)));
        }
    }

    void buttons() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QPushButton* start = button(form, Command1);
        QPushButton* stop = button(form, Command2);
        QVERIFY(start && stop);
        for (const auto& [widget, id] : {std::pair{start, Command1}, std::pair{stop, Command2}}) {
            const std::string_view caption = panel::entry(id).caption;
            QCOMPARE(widget->text(),
                     QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
            QCOMPARE(widget->geometry(), toQRect(panel::pixelBox(id)));
        }
        QVERIFY(start->isDefault());
        QCOMPARE(QApplication::focusWidget(), start);
        // Stop carries the window background colour of the colour scheme,
        // Start the style's own button colour.
        QCOMPARE(stop->palette().color(QPalette::Button),
                 QGuiApplication::palette().color(QPalette::Base));
        QCOMPARE(start->palette().color(QPalette::Button),
                 QGuiApplication::palette().color(QPalette::Button));
        // The buttons lie over the client area's drawing.
        const QImage image = grabImage(form);
        QVERIFY(pixelAt(image, start->geometry().center()) != qRgb(0, 0, 0));
    }

    // The colour scheme changed while the program runs (the desktop's new
    // scheme reaches the window as a palette of its own): Stop takes the new
    // scheme's window background, Start keeps the style's button colour.
    void buttonsFollowAChangeOfColourScheme() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QPalette scheme = form.palette();
        const QColor usualButton = scheme.color(QPalette::Button);
        const QColor background(0x20, 0x40, 0x60);
        scheme.setColor(QPalette::Base, background);
        form.setPalette(scheme);
        QCOMPARE(button(form, Command2)->palette().color(QPalette::Button), background);
        QCOMPARE(button(form, Command1)->palette().color(QPalette::Button), usualButton);
    }

    void idleLook() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        const QImage image = grabImage(form);
        for (panel::ElementId id : masks) {
            const QString fault = checkShapeColour(image, id, panel::entry(id).colour);
            QVERIFY2(fault.isEmpty(), qPrintable(name(id) + ": " + fault));
        }
        for (int i = 1; i <= 8; ++i) {
            const QString mid = checkShapeColour(image, MidLED(i), colours::midGrey);
            QVERIFY2(mid.isEmpty(), qPrintable(name(MidLED(i)) + ": " + mid));
            const QString gnd = firstPixelNotOfPicture(image, elementBox(GndLED(i)));
            QVERIFY2(gnd.isEmpty(), qPrintable(name(GndLED(i)) + ": " + gnd));
        }
        for (panel::ElementId id : {LED1, LED2}) {
            const QString fault = firstPixelNotOfPicture(image, elementBox(id));
            QVERIFY2(fault.isEmpty(), qPrintable(name(id) + ": " + fault));
        }
        // Beside every mask and every shape of the middle row the photograph
        // shows as it is: nothing of what lies under them shows beside them.
        for (panel::ElementId id : rectangleShapes()) {
            for (QPoint p : besideShape(image, form.panel(), id)) {
                const QString fault = firstDevicePixelNotOfPicture(image, QRect(p, QSize(1, 1)));
                QVERIFY2(fault.isEmpty(), qPrintable(name(id) + ", beside it: " + fault));
            }
        }
        // Black around the contents: the margins and the gap by the buttons.
        const QRect client = clientRect();
        const QRect picture = elementBox(Image3);
        const QRect start = elementBox(Command1);
        for (QRect margin :
             {QRect(0, 0, client.width(), picture.top()),
              QRect(0, 0, picture.left(), client.height()),
              QRect(picture.right() + 1, 0, start.left() - picture.right() - 1, client.height()),
              QRect(0, picture.bottom() + 1, start.left(), client.height() - picture.bottom() - 1),
              QRect(start.left(), 0, client.width() - start.left(), start.top())}) {
            const QString fault = firstPixelNotOf(image, margin, qRgb(0, 0, 0));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // After Start the window shows what a session of the core shows after
    // Start: the masks gone and the lit displays of the photograph showing,
    // the lamps Start lights lit, the rows waiting for their first ticks.
    void runningLook() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        QVERIFY(holdHeartbeat(form));
        panel::Session expected;
        form.deliver(panel::Event::Command1Click);
        expected.deliver(panel::Event::Command1Click);
        const QString wrong = differencesFromPanel(grabImage(form), expected.panel());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // After the bottom row's first tick: the blinker and both rows show
    // lamps lit and dark, each drawn as the panel has it.
    void lampsAfterTicks() {
        Form1 form;
        QVERIFY(startAndBeat(form, beatsOf(Timer2)));
        const QImage image = grabImage(form);
        const panel::Panel& p = form.panel();
        std::vector<panel::ElementId> lamps{LED1, LED2};
        int litMiddle = 0;
        int shownBottom = 0;
        for (int i = 1; i <= 8; ++i) {
            lamps.push_back(MidLED(i));
            lamps.push_back(GndLED(i));
            litMiddle += p.fill(MidLED(i)) == colours::green ? 1 : 0;
            shownBottom += p.isVisible(GndLED(i)) ? 1 : 0;
        }
        QVERIFY(p.isVisible(LED1) != p.isVisible(LED2));
        QVERIFY(litMiddle > 0 && litMiddle < 8);
        QVERIFY(shownBottom > 0 && shownBottom < 8);
        for (panel::ElementId id : lamps) {
            const QString fault = p.isVisible(id) ? checkShapeColour(image, id, p.fill(id))
                                                  : firstPixelNotOfPicture(image, elementBox(id));
            QVERIFY2(fault.isEmpty(), qPrintable(name(id) + ": " + fault));
        }
    }

    // A circle is the largest circle that fits its box, centred, smoothed at
    // its edge: the box's corners show what lies beneath.
    void circlesAreRoundAndSmooth() {
        Form1 form;
        QVERIFY(startAndBeat(form, beatsOf(Timer2)));
        const QImage image = grabImage(form);
        // A lit bottom lamp: its box is taller than wide.
        int shown = 1;
        while (shown < 8 && !form.panel().isVisible(GndLED(shown))) {
            ++shown;
        }
        const panel::ElementId lamp = GndLED(shown);
        QVERIFY2(form.panel().isVisible(lamp), "no bottom lamp is lit");
        const QRect box = elementBox(lamp);
        QVERIFY(box.height() > box.width());
        const int below = (box.height() - box.width()) / 2;
        QCOMPARE(toQRectF(panel::shapeArea(lamp)),
                 QRectF(box.left(), box.top() + below, box.width(), box.width()));
        const QRect square = toQRectF(panel::shapeArea(lamp)).toRect();
        for (QPoint corner : {box.topLeft(), box.bottomRight(), square.topLeft(), square.topRight(),
                              square.bottomLeft(), square.bottomRight()}) {
            QVERIFY2(firstPixelNotOfPicture(image, QRect(corner, QSize(1, 1))).isEmpty(),
                     qPrintable(QStringLiteral("corner %1,%2").arg(corner.x()).arg(corner.y())));
        }
        // The circle touches the box's sides at the middle row...
        const int middle = box.top() + below + box.width() / 2;
        QCOMPARE(hex(pixelAt(image, {box.left() + 1, middle})), hex(rgb(colours::yellow)));
        // ...and its edge is blended: some pixel between picture and yellow.
        const QImage& source = expectedPicture(scaleOf(image));
        const QPoint origin = pictureOrigin(scaleOf(image));
        bool blended = false;
        const QRect area = deviceRect(image, box);
        for (int y = area.top(); y <= area.bottom() && !blended; ++y) {
            for (int x = area.left(); x <= area.right() && !blended; ++x) {
                const QRgb c = image.pixel(x, y) | 0xFF000000u;
                const QRgb under = source.pixel(x - origin.x(), y - origin.y());
                blended = c != rgb(colours::yellow) && qRed(c) > qRed(under) + 20 &&
                          qGreen(c) > qGreen(under) + 20;
            }
        }
        QVERIFY(blended);
        // No outline: every pixel of the box lies between the picture beneath
        // and yellow, channel by channel.
        const QRgb yellow = rgb(colours::yellow);
        const auto between = [](int c, int a, int b) {
            return c >= std::min(a, b) - 2 && c <= std::max(a, b) + 2;
        };
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb c = image.pixel(x, y);
                const QRgb under = source.pixel(x - origin.x(), y - origin.y());
                QVERIFY2(between(qRed(c), qRed(under), qRed(yellow)) &&
                             between(qGreen(c), qGreen(under), qGreen(yellow)) &&
                             between(qBlue(c), qBlue(under), qBlue(yellow)),
                         qPrintable(QStringLiteral("%1,%2 is %3, not between %4 and yellow")
                                        .arg(x)
                                        .arg(y)
                                        .arg(hex(c), hex(under))));
            }
        }
    }

    // On a screen of 2 or 3 device pixels per logical pixel the photograph is
    // the one drawn at that resolution, not the 1x picture with each pixel
    // repeated: most blocks of the device pixels of one picture pixel hold
    // more than one colour.
    void photographHasDetailAtEveryDevicePixel() {
        const qreal scale = qApp->devicePixelRatio();
        if (scale != 2 && scale != 3) {
            QSKIP("a block of device pixels per picture pixel needs a whole scale above 1");
        }
        Form1 form;
        QVERIFY(showAndActivate(form));
        form.deliver(panel::Event::Command1Click);
        const QImage image = grabImage(form);
        const int n = int(scale);
        const QRect area = deviceRect(image, elementBox(Image3));
        int blocks = 0;
        int mixed = 0;
        for (int y = area.top(); y + n - 1 <= area.bottom(); y += n) {
            for (int x = area.left(); x + n - 1 <= area.right(); x += n) {
                const QRgb first = image.pixel(x, y);
                bool differs = false;
                for (int j = 0; j < n; ++j) {
                    for (int i = 0; i < n; ++i) {
                        differs = differs || image.pixel(x + i, y + j) != first;
                    }
                }
                ++blocks;
                mixed += differs ? 1 : 0;
            }
        }
        QVERIFY2(
            mixed > blocks * 3 / 4,
            qPrintable(
                QStringLiteral("%1 of %2 blocks hold one colour").arg(blocks - mixed).arg(blocks)));
    }

    // On a screen between the scales the photograph is drawn at, the window
    // shows the larger one reduced: sharper than the 1x picture enlarged.
    void photographBetweenScalesIsSharperThanThe1xEnlarged() {
        const qreal scale = qApp->devicePixelRatio();
        if (scale <= 1 || scale == std::floor(scale)) {
            QSKIP("only between the scales the photograph is drawn at");
        }
        Form1 form;
        QVERIFY(showAndActivate(form));
        form.deliver(panel::Event::Command1Click);
        const QImage image = grabImage(form);
        const QRect picture = deviceRect(image, elementBox(Image3));
        const QImage enlarged = expectedPicture(1).scaled(picture.size(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation);
        // The segments' edges: the bars' gaps and the readout's strokes are a
        // picture pixel or less across.
        const struct {
            const char* name;
            QRect box;
            double sharper;
        } places[] = {{"the yellow bar", elementBox(Bar1), 1.25},
                      {"the green bar", elementBox(Bar2), 1.25},
                      {"the readout", elementBox(Block2), 1.05}};
        for (const auto& place : places) {
            const QRect inWindow = deviceRect(image, place.box);
            const double here = edgeContrast(image, inWindow, scale);
            const double soft =
                edgeContrast(enlarged, inWindow.translated(-picture.topLeft()), scale);
            QVERIFY2(here >= place.sharper * soft,
                     qPrintable(QStringLiteral("%1: %2 against %3 enlarged")
                                    .arg(QString::fromUtf8(place.name))
                                    .arg(here)
                                    .arg(soft)));
        }
    }

    // Above the picture's natural size nothing of it shows: at a higher
    // density it is drawn as a whole at that density, not at its pixel size.
    void pictureAtNaturalSize() {
        Form1 form;
        QVERIFY(showAndActivate(form));
        form.deliver(panel::Event::Command1Click);
        const QImage image = grabImage(form);
        const QRect area = elementBox(Image3);
        QCOMPARE(area, QRect(8, 16, 240, 103));
        QVERIFY(firstPixelNotOfPicture(image, QRect(area.bottomRight(), QSize(1, 1))).isEmpty());
        QVERIFY(firstPixelNotOfPicture(image, QRect(area.topLeft(), QSize(1, 1))).isEmpty());
        QVERIFY(firstPixelNotOf(image, QRect(area.right() + 1, area.top(), 1, area.height()),
                                qRgb(0, 0, 0))
                    .isEmpty());
        QVERIFY(firstPixelNotOf(image, QRect(area.left(), area.bottom() + 1, area.width(), 1),
                                qRgb(0, 0, 0))
                    .isEmpty());
    }
};

QTEST_MAIN(FormLookTest)
#include "FormLookTest.moc"
