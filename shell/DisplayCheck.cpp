#include "DisplayCheck.h"

#include "Identity.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

namespace displaycheck {

const std::string noDisplayMessage =
    std::string(identity::productName) + ": cannot open the display; no window can be shown.";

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

// The window systems named in a list such as "wayland;xcb", in the order the
// toolkit tries them. A name may carry options after a colon: "xcb:opt=1".
QList<QByteArray> platformNames(const QByteArray& list) {
    QList<QByteArray> names;
    for (const QByteArray& entry : list.split(';')) {
        const QByteArray name = entry.split(':').first().trimmed();
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

bool x11DisplayAnswers(int argc, char** argv) {
    const QByteArray display = optionValue(argc, argv, "display");
    xcb_connection_t* connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// The Wayland library reports a failed connection on its own; the program's
// one line says it instead. Its later reports (the toolkit's connection's)
// go to standard error as the library's own would.
void quietWaylandLog(const char*, va_list) {}
void waylandLogToStderr(const char* format, va_list args) {
    std::vfprintf(stderr, format, args);
}

bool waylandCompositorAnswers() {
    wl_log_set_handler_client(quietWaylandLog);
    wl_display* display = wl_display_connect(nullptr);
    wl_log_set_handler_client(waylandLogToStderr);
    if (display == nullptr) {
        return false;
    }
    wl_display_disconnect(display);
    return true;
}

bool isX11(const QByteArray& name) {
    return name == "xcb";
}

} // namespace

bool choosePlatform(int argc, char** argv) {
    QByteArray chosen = optionValue(argc, argv, "platform");
    if (chosen.isEmpty()) {
        chosen = qgetenv("QT_QPA_PLATFORM");
    }
    if (platformNames(chosen).isEmpty()) {
        if (x11DisplayAnswers(argc, argv)) {
            qputenv("QT_QPA_PLATFORM", "xcb");
            return true;
        }
        if (waylandCompositorAnswers()) {
            qputenv("QT_QPA_PLATFORM", "wayland");
            return true;
        }
        return false;
    }
    // The toolkit falls back to the next window system of a list: one that
    // answers, or one this check cannot probe, is enough to try.
    for (const QByteArray& name : platformNames(chosen)) {
        if (isX11(name) ? x11DisplayAnswers(argc, argv)
                        : !isWayland(QString::fromLatin1(name)) || waylandCompositorAnswers()) {
            return true;
        }
    }
    return false;
}

bool isWayland(QStringView platformName) {
    return platformName.startsWith(QLatin1String("wayland"));
}

} // namespace displaycheck
