/*
 * Supplies two colour tables and maps an icon onto one in three passes: alpha is dropped, Qt picks
 * a table index for each pixel, and the source's alpha then chooses between that colour and
 * transparency. A table may hold at most 256 colours, because an index is one byte.
 */
#include "Palette.h"

namespace assetgen {

QList<QRgb> iconPalette16() {
    return {
        qRgb(0, 0, 0),      qRgb(14, 14, 13),    qRgb(32, 33, 30),   qRgb(42, 45, 25),
        qRgb(62, 66, 36),   qRgb(84, 90, 50),    qRgb(106, 112, 64), qRgb(140, 146, 90),
        qRgb(100, 100, 96), qRgb(170, 170, 164), qRgb(255, 221, 69), qRgb(255, 140, 42),
        qRgb(255, 184, 52), qRgb(89, 238, 63),   qRgb(120, 104, 36), qRgb(40, 100, 32),
    };
}

QList<QRgb> iconPalette256() {
    QList<QRgb> palette = iconPalette16();
    // t runs from 0.04 to 0.96, giving shades from (26, 28, 15) to (164, 171, 104).
    for (int i = 0; i < 24; ++i) {
        const double t = (i + 1) / 25.0;
        palette.append(qRgb(static_cast<int>(20 + t * 150), static_cast<int>(22 + t * 156),
                            static_cast<int>(12 + t * 96)));
    }
    // Six levels in steps of 51 reach from 0 to 255, and the 216 colours fill the table exactly:
    // 16 + 24 + 216 = 256.
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette.append(qRgb(r * 51, g * 51, b * 51));
            }
        }
    }
    return palette;
}

QImage reduceToPalette(const QImage& icon, const QList<QRgb>& palette) {
    const QImage source = icon.convertToFormat(QImage::Format_ARGB32);
    // Match the colours as they show on a dark ground, opaque, so that the
    // table's alpha plays no part in the choice.
    QImage opaque(source.size(), QImage::Format_RGB32);
    opaque.fill(Qt::black);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // The channels are not scaled by alpha, so a faint edge pixel is matched by its full
            // colour.
            out[x] = qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
        }
    }
    const QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, palette,
                                                  Qt::ThresholdDither | Qt::AvoidDither);
    QImage result(source.size(), QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const uchar* index = indexed.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // Alpha 127 gives transparent, 128 opaque. The index is valid only for the palette
            // passed to the conversion above.
            out[x] = qAlpha(in[x]) < 128 ? qRgba(0, 0, 0, 0) : (palette[index[x]] | 0xFF000000u);
        }
    }
    return result;
}

} // namespace assetgen
