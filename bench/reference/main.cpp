// The least this toolkit needs for the program's window: a black client area
// of the same size holding two captioned push buttons, and nothing else. The
// whole-program benchmark measures the real program against it.

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include "panel/Layout.h"

namespace {

QRect toQRect(const panel::Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

QString captionOf(panel::ElementId id) {
    const std::string_view caption = panel::entry(id).caption;
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference window"));
    window.setFixedSize(toQRect(panel::clientAreaPixels()).size());
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    QPushButton start(captionOf(panel::names::Command1), &window);
    start.setGeometry(toQRect(panel::pixelBox(panel::names::Command1)));
    start.setDefault(true);
    QPushButton stop(captionOf(panel::names::Command2), &window);
    stop.setGeometry(toQRect(panel::pixelBox(panel::names::Command2)));
    window.move(toQRect(panel::clientAreaPixels()).topLeft());
    window.show();
    return app.exec();
}
