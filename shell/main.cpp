#include "Assets.h"
#include "DisplayCheck.h"
#include "Form1.h"
#include "Identity.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (displaycheck::x11DisplayUnreachable(argc, argv)) {
        std::fprintf(stderr, "%s\n", displaycheck::noDisplayMessage);
        return 1;
    }

    QApplication::setApplicationName(QString::fromUtf8(identity::productName));
    QApplication::setApplicationVersion(QString::fromUtf8(identity::versionText));
    QApplication::setOrganizationName(QString::fromUtf8(identity::organization));
    QApplication::setOrganizationDomain(QString::fromUtf8(identity::organizationDomain));
    // Lets the desktop match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(identity::desktopFileName));

    displaycheck::startGuard();
    QApplication app(argc, argv);
    displaycheck::endGuard();
    QApplication::setWindowIcon(assets::instrumentIcon());

    Form1 form;
    form.show();
    return app.exec();
}
