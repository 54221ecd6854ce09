// Build step: writes the photograph as an uncompressed 24-bit picture (binary
// PPM) for the program to compile in. Reading that is a copy of its pixels,
// where decoding the PNG was the largest part of the window's opening that
// was the program's own.
//
//   zentaphyl_bake_picture <picture.png> <picture.ppm>

#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <picture.png> <picture.ppm>\n", argv[0]);
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    if (!picture.convertToFormat(QImage::Format_RGB888)
             .save(QString::fromLocal8Bit(argv[2]), "PPM")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
