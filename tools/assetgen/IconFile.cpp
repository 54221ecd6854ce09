/*
 * Builds the Windows icon by rendering its images to PNG files in a temporary directory and
 * handing their list to the external icotool. A failing step prints a message to stderr and
 * returns false.
 */
#include "IconFile.h"

#include "Icon.h"
#include "Palette.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace assetgen {

bool writeWindowsIcon(const QString& path) {
    const QString icotool = QStandardPaths::findExecutable(QStringLiteral("icotool"));
    if (icotool.isEmpty()) {
        std::fprintf(stderr, "icotool not found (Debian package icoutils)\n");
        return false;
    }
    // Removed with its files on return, so icotool must be done by then. Being declared before
    // run, it outlives the process, which QProcess's destructor kills after a timeout.
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a temporary directory\n");
        return false;
    }
    const QImage icon = renderIcon(32);
    const QString small = work.filePath(QStringLiteral("icon-16-colours.png"));
    const QString large = work.filePath(QStringLiteral("icon-256-colours.png"));
    bool written = reduceToPalette(icon, iconPalette16()).save(small, "PNG") &&
                   reduceToPalette(icon, iconPalette256()).save(large, "PNG");
    // The palette images first, as they always were; then the true-colour
    // ones with alpha, the largest stored as PNG.
    QStringList arguments{QStringLiteral("--create"),      QStringLiteral("--output=") + path,
                          QStringLiteral("--bit-depth=4"), small,
                          QStringLiteral("--bit-depth=8"), large,
                          QStringLiteral("--bit-depth=32")};
    for (const int size : windowsIconSizes) {
        const QString file = work.filePath(QStringLiteral("icon-%1.png").arg(size));
        // After a failed save the && skips further rendering; the list still grows, but icotool is
        // not started.
        written = written && renderIcon(size).save(file, "PNG");
        arguments << (size == windowsPngIconSize ? QStringLiteral("--raw=") + file : file);
    }
    if (!written) {
        std::fprintf(stderr, "cannot write the icon's images\n");
        return false;
    }

    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    // The arguments go as a list without a shell, so spaces in path need no quoting.
    run.start(icotool, arguments);
    // The wait also fails if icotool could not start; the exit code means something only after a
    // normal exit.
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        std::fprintf(stderr, "icotool failed to write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace assetgen
