// Build step: writes pictures as C++ arrays of ready pixels for the program
// to compile in, so that it shows them without decoding anything: a
// constant picture in the binary is wrapped, not copied or converted.
//
//   zentaphyl_bake_picture <output.cpp> <name>=<picture.png>...
//
// Each name becomes an `assets::baked::<name>` BakedPicture (BakedPicture.h).

#include <QImage>
#include <QString>

#include <cstdio>
#include <string>

namespace {

bool bake(std::FILE* out, const std::string& name, const QString& path) {
    const QImage read(path);
    if (read.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const bool opaque = !read.hasAlphaChannel();
    // The formats the window's painter blends fastest: plain 32-bit pixels.
    const QImage image =
        read.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    std::fprintf(out, "alignas(16) const std::uint32_t %sPixels[] = {\n", name.c_str());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            std::fprintf(out, "0x%08x,%s", static_cast<unsigned>(line[x]),
                         (x % 8 == 7 || x + 1 == image.width()) ? "\n" : "");
        }
    }
    std::fprintf(out, "};\n");
    std::fprintf(out, "} // namespace\nextern const BakedPicture %s{%d, %d, %s, %sPixels};\n",
                 name.c_str(), image.width(), image.height(), opaque ? "true" : "false",
                 name.c_str());
    std::fprintf(out, "namespace {\n");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output.cpp> <name>=<picture.png>...\n", argv[0]);
        return 2;
    }
    const std::string outPath = argv[1];
    const std::string partPath = outPath + ".part";
    std::FILE* out = std::fopen(partPath.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", partPath.c_str());
        return 1;
    }
    std::fprintf(out, "// Made by zentaphyl_bake_picture from the committed pictures.\n"
                      "#include \"BakedPicture.h\"\n\n"
                      "namespace assets::baked {\nnamespace {\n");
    bool ok = true;
    for (int i = 2; i < argc && ok; ++i) {
        const std::string arg = argv[i];
        const std::size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "not <name>=<picture.png>: %s\n", arg.c_str());
            ok = false;
            break;
        }
        ok = bake(out, arg.substr(0, eq), QString::fromStdString(arg.substr(eq + 1)));
    }
    std::fprintf(out, "} // namespace\n} // namespace assets::baked\n");
    ok = std::fclose(out) == 0 && ok;
    // Only a whole file takes the output's place.
    if (!ok || std::rename(partPath.c_str(), outPath.c_str()) != 0) {
        std::remove(partPath.c_str());
        std::fprintf(stderr, "cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
