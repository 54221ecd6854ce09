#include "DisplayCheck.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace displaycheck {

const char* const noDisplayMessage =
    "ZentaphylFront: cannot open the display; no window can be shown.";

namespace {

// The value of a toolkit option given on the command line ("-platform xcb" or
// "--platform xcb"), or an empty array.
QByteArray optionValue(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-') {
            ++arg;
        }
        if (arg[0] == '-' && std::strcmp(arg + 1, name) == 0) {
            return QByteArray(argv[i + 1]);
        }
    }
    return {};
}

// The platforms the toolkit will try, in its order: the -platform option, else
// QT_QPA_PLATFORM, else the default, which a Wayland session changes.
QList<QByteArray> platformsToTry(int argc, char** argv) {
    QByteArray names = optionValue(argc, argv, "platform");
    if (names.isEmpty()) {
        names = qgetenv("QT_QPA_PLATFORM");
    }
    if (names.isEmpty()) {
        names = qgetenv("XDG_SESSION_TYPE") == "wayland" ? "wayland" : "xcb";
    }
    QList<QByteArray> platforms;
    for (const QByteArray& entry : names.split(';')) {
        // A platform may carry options after a colon: "xcb:option=value".
        const QByteArray name = entry.split(':').first().trimmed();
        if (!name.isEmpty()) {
            platforms.append(name);
        }
    }
    return platforms;
}

QtMessageHandler usualHandler = nullptr;

void guardHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", noDisplayMessage);
        std::fflush(stderr);
        // The toolkit is half started; leave at once rather than run its
        // destructors.
        std::_Exit(1);
    }
    if (usualHandler) {
        usualHandler(type, context, message);
    }
}

} // namespace

bool x11DisplayUnreachable(int argc, char** argv) {
    const QList<QByteArray> platforms = platformsToTry(argc, argv);
    // The toolkit falls back to the next platform in a list; only a list of
    // nothing but X11 leaves it with no way out.
    if (platforms.isEmpty()) {
        return false;
    }
    for (const QByteArray& name : platforms) {
        if (name != "xcb") {
            return false;
        }
    }
    const QByteArray display = optionValue(argc, argv, "display");
    xcb_connection_t* connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    const bool unreachable = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    return unreachable;
}

void startGuard() {
    usualHandler = qInstallMessageHandler(guardHandler);
}

void endGuard() {
    qInstallMessageHandler(usualHandler);
    usualHandler = nullptr;
}

} // namespace displaycheck
