#include "DisplayCheck.h"
#include "Form1.h"
#include "Identity.h"
#include "StartGuard.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (!displaycheck::choosePlatform(argc, argv)) {
        std::fprintf(stderr, "%s\n", displaycheck::noDisplayMessage.c_str());
        return 1;
    }

    QApplication::setApplicationName(QString::fromUtf8(identity::productName));
    QApplication::setApplicationVersion(QString::fromUtf8(identity::versionText));
    QApplication::setOrganizationName(QString::fromUtf8(identity::organization));
    QApplication::setOrganizationDomain(QString::fromUtf8(identity::organizationDomain));
    // Lets the desktop match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(identity::desktopFileName));

    // The window is small and a frame of the running panel changes a few
    // boxes of a few dozen pixels: sending them down the display connection
    // costs less than X shared memory, which makes the toolkit wait for the
    // display server before it may paint the same pixels again, at every
    // frame. A setting the user made in the environment stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }

    StartGuard guard;
    QApplication app(argc, argv);
    guard.end();

    Form1 form;
    form.show();
    return app.exec();
}
