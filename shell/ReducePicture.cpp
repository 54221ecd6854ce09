/*
 * Shrinks a picture to the device pixels of its place by area averaging, without mixing colours
 * across the outlines of given boxes. Each source pixel is first labelled with the box its centre
 * lies in, and the boxes are also turned into device boxes. Each output pixel then averages the
 * source pixels it overlaps that carry its own label, and falls back to all it overlaps when none
 * does.
 */
#include "ReducePicture.h"

#include "DeviceBox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Which of the sharp boxes (by index) holds a point; -1 for none.
template <typename Contains> int boxHolding(const std::vector<QRect>& boxes, Contains contains) {
    // The first match wins, so where boxes overlap their order in the list decides.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (contains(boxes[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

QImage reducePicture(const QImage& source, int sourceScale, const QRect& place, qreal scale,
                     const std::vector<QRect>& sharpBoxes) {
    // The loops below read each row as QRgb, which needs 32-bit pixels.
    const QImage in = source.convertToFormat(QImage::Format_RGB32);
    const QRect target = deviceBox(place, scale);
    const qreal s = sourceScale;

    // The sharp box each source pixel lies in, by its centre.
    std::vector<std::int8_t> sourceBox(static_cast<std::size_t>(in.width() * in.height()));
    for (int y = 0; y < in.height(); ++y) {
        for (int x = 0; x < in.width(); ++x) {
            const QPointF centre(place.left() + (x + 0.5) / s, place.top() + (y + 0.5) / s);
            // The label is a signed byte: -1 must stay representable, and indexes fit only up to
            // 127.
            sourceBox[static_cast<std::size_t>(y * in.width() + x)] = static_cast<std::int8_t>(
                boxHolding(sharpBoxes, [&](const QRect& b) { return QRectF(b).contains(centre); }));
        }
    }
    std::vector<QRect> deviceBoxes;
    for (const QRect& b : sharpBoxes) {
        deviceBoxes.push_back(deviceBox(b, scale));
    }

    QImage out(target.size(), QImage::Format_RGB32);
    for (int oy = 0; oy < out.height(); ++oy) {
        const int dy = target.top() + oy;
        // The source rows the device row covers, in source pixels.
        const qreal y0 = std::max(0.0, (dy / scale - place.top()) * s);
        // Clamped to the picture, so that a device row reaching past its edge never asks for a
        // source row that does not exist.
        const qreal y1 = std::min<qreal>(in.height(), ((dy + 1) / scale - place.top()) * s);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(oy));
        for (int ox = 0; ox < out.width(); ++ox) {
            const int dx = target.left() + ox;
            // With a source scale of 2, a scale of 1.5 and place at 0, dx = 1 covers 1.33 to 2.67:
            // two thirds each of source pixels 1 and 2.
            const qreal x0 = std::max(0.0, (dx / scale - place.left()) * s);
            const qreal x1 = std::min<qreal>(in.width(), ((dx + 1) / scale - place.left()) * s);
            const int here =
                boxHolding(deviceBoxes, [&](const QRect& b) { return b.contains(dx, dy); });
            // Weighted sums, first over the pixels on this side of every
            // sharp outline, then, should none be covered, over all.
            for (const bool onlyThisSide : {true, false}) {
                qreal r = 0, g = 0, b = 0, weight = 0;
                for (int sy = int(std::floor(y0)); sy < int(std::ceil(y1)); ++sy) {
                    const qreal wy = std::min<qreal>(y1, sy + 1) - std::max<qreal>(y0, sy);
                    const auto* row = reinterpret_cast<const QRgb*>(in.constScanLine(sy));
                    for (int sx = int(std::floor(x0)); sx < int(std::ceil(x1)); ++sx) {
                        if (onlyThisSide &&
                            sourceBox[static_cast<std::size_t>(sy * in.width() + sx)] != here) {
                            continue;
                        }
                        const qreal w =
                            wy * (std::min<qreal>(x1, sx + 1) - std::max<qreal>(x0, sx));
                        r += w * qRed(row[sx]);
                        g += w * qGreen(row[sx]);
                        b += w * qBlue(row[sx]);
                        weight += w;
                    }
                }
                // Dividing by the weight actually gathered keeps skipped or cut-off pixels from
                // darkening the result.
                if (weight > 0) {
                    line[ox] = qRgb(qRound(r / weight), qRound(g / weight), qRound(b / weight));
                    break;
                }
                // Stays black only if the second pass covers nothing either.
                line[ox] = qRgb(0, 0, 0);
            }
        }
    }
    return out;
}
