// Says what it is told while the start guard watches, as the toolkit would
// while it starts, so that a test can read what the guard makes of it.
// Usage: StartGuardProbe MESSAGE...
// Each message is "warning:TEXT", "library:TEXT" (a debug message of the
// toolkit's library loader) or "fatal:TEXT"; after the last one the watch
// ends, as after a start that succeeded.
#include "StartGuard.h"

#include <QLoggingCategory>
#include <QString>

#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(libraryLoader, "qt.core.library")

} // namespace

int main(int argc, char** argv) {
    StartGuard guard;
    for (int i = 1; i < argc; ++i) {
        const QString message = QString::fromLocal8Bit(argv[i]);
        const QString kind = message.section(':', 0, 0);
        const QString text = message.section(':', 1);
        if (kind == QLatin1String("warning")) {
            qWarning("%s", qPrintable(text));
        } else if (kind == QLatin1String("library")) {
            qCDebug(libraryLoader, "%s", qPrintable(text));
        } else if (kind == QLatin1String("fatal")) {
            qFatal("%s", qPrintable(text));
        } else {
            std::fprintf(stderr, "StartGuardProbe: unknown message %s\n", argv[i]);
            return 2;
        }
    }
    guard.end();
    return 0;
}
