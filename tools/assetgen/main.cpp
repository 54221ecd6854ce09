// Draws the instrument photograph and the program icons into a directory:
//   zentaphyl_assetgen <output directory>
// writes instrument.png (with instrument@2x.png and instrument@3x.png, the
// same scene at twice and three times the resolution), ZentaphylFront.ico and
// icons/zentaphylfront-<N>.png.

#include "Icon.h"
#include "IconFile.h"
#include "Photo.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <vector>

namespace {

bool save(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.filePath("icons"))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.filePath("icons")));
        return 1;
    }

    bool ok = true;
    const std::vector<QImage> photos = assetgen::renderInstrumentPhotos();
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const int scale = assetgen::photoScales[i];
        const QString name = scale == 1 ? QStringLiteral("instrument.png")
                                        : QStringLiteral("instrument@%1x.png").arg(scale);
        ok = ok && save(photos[i], out.filePath(name));
    }
    for (const int size : assetgen::desktopIconSizes) {
        ok = ok && save(assetgen::renderIcon(size),
                        out.filePath(QStringLiteral("icons/zentaphylfront-%1.png").arg(size)));
    }
    ok = ok && assetgen::writeWindowsIcon(out.filePath("ZentaphylFront.ico"));
    return ok ? 0 : 1;
}
