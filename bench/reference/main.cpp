// The least this toolkit needs for the program's window: a black client area
// of the same size holding two captioned push buttons, and nothing else. The
// whole-program benchmark measures the real program against it.

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference window"));
    window.setFixedSize(341, 126);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    QPushButton start(QStringLiteral("&Start"), &window);
    start.setGeometry(256, 68, 80, 22);
    start.setDefault(true);
    QPushButton stop(QStringLiteral("S&top"), &window);
    stop.setGeometry(256, 96, 80, 22);
    window.move(77, 110);
    window.show();
    return app.exec();
}
