#include "Icon.h"

#include "Layout.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace assetgen {

namespace {

// The icon is drawn on a 32-unit square. The casing fills its width and a
// little under half its height; its features are those of the photograph,
// carried over by the same proportions.
constexpr double unit = 32.0;
const QRectF casingRect(0.5, 8.5, 31.0, 15.0);
constexpr double casingRadius = 4.6;

// The photograph's casing, from its top edge to the bottom of the picture.
QRectF photoCasing() {
    const Box& c = photoLayout().casing;
    return {c.left, c.top, c.width, photoHeight - c.top};
}

QPointF toIcon(double x, double y) {
    const QRectF from = photoCasing();
    return {casingRect.left() + (x - from.left()) * casingRect.width() / from.width(),
            casingRect.top() + (y - from.top()) * casingRect.height() / from.height()};
}

QRectF toIcon(const Box& b) {
    return QRectF(toIcon(b.left, b.top), toIcon(b.right(), b.bottom()));
}

QPainterPath roundedPath(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void fillRounded(QPainter& p, const QRectF& r, double radius, const QBrush& brush) {
    p.fillPath(roundedPath(r, radius), brush);
}

// A colour that runs through stops: at a place from 0 to 1 it lies between
// the stops on either side, channel by channel; before the first stop and
// after the last it is theirs.
struct Stop {
    double at;
    QColor colour;
};

QColor between(std::initializer_list<Stop> stops, double at) {
    const Stop* after = stops.begin();
    while (after != stops.end() && after->at < at) {
        ++after;
    }
    if (after == stops.begin()) {
        return after->colour;
    }
    if (after == stops.end()) {
        return (after - 1)->colour;
    }
    const Stop& before = *(after - 1);
    const double f = (at - before.at) / (after->at - before.at);
    const auto channel = [f](int from, int to) {
        return static_cast<int>(std::lround(from + (to - from) * f));
    };
    return QColor(channel(before.colour.red(), after->colour.red()),
                  channel(before.colour.green(), after->colour.green()),
                  channel(before.colour.blue(), after->colour.blue()));
}

// Fills a shape with a colour that varies over it: QPainter gives the shape's
// soft edge (its solid fills come out the same on every processor) and the
// colour at each pixel's centre is worked out here. QPainter's own gradient
// fills round by the processor's vector instructions, and the icons would
// differ by one level between x86-64 and arm64. `shade` takes a place in
// icon units; `scale` is output pixels per icon unit.
void fillShaded(QPainter& p, const QPainterPath& path, double scale,
                const std::function<QColor(double x, double y)>& shade) {
    auto* target = static_cast<QImage*>(p.device());
    QImage coverage(target->size(), QImage::Format_ARGB32_Premultiplied);
    coverage.fill(Qt::transparent);
    {
        QPainter mask(&coverage);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.setPen(Qt::NoPen);
        mask.scale(scale, scale);
        mask.fillPath(path, Qt::white);
    }
    QImage layer(target->size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const auto premultiplied = [](int channel, int alpha) { return (channel * alpha + 127) / 255; };
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const int alpha = qAlpha(coverage.pixel(x, y));
            if (alpha == 0) {
                continue;
            }
            const QColor c = shade((x + 0.5) / scale, (y + 0.5) / scale);
            layer.setPixel(x, y,
                           qRgba(premultiplied(c.red(), alpha), premultiplied(c.green(), alpha),
                                 premultiplied(c.blue(), alpha), alpha));
        }
    }
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
}

// Upright lit segments across a display box, where the icon is big enough for
// the gaps to show; one even bar otherwise.
void segmentedBar(QPainter& p, const Box& box, int count, const QColor& colour, double pixel) {
    const QRectF r = toIcon(box).adjusted(0.1, 0.1, -0.1, -0.1);
    const double pitch = r.width() / count;
    if (pitch < 3 * pixel) {
        p.fillRect(r, colour);
        return;
    }
    for (int i = 0; i < count; ++i) {
        p.fillRect(QRectF(r.left() + i * pitch + pixel / 2, r.top(), pitch - pixel, r.height()),
                   colour);
    }
}

// The two-character readout: its characters where there is room for their
// strokes, a lit block otherwise.
void drawReadout(QPainter& p, const Box& box, double pixel) {
    const QColor lit(255, 214, 60);
    const QRectF inner = toIcon(Box{box.left + 3, box.top + 2, box.width - 6, box.height - 4});
    const double stroke = inner.height() / 9;
    if (stroke < 1.5 * pixel) {
        p.fillRect(inner, lit);
        return;
    }
    // "2" and "5" in seven segments, as the photograph shows them.
    const double w = (inner.width() - 2 * stroke) / 2;
    const double h = inner.height();
    QPen pen(lit, stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double s = stroke / 2;
    const double x2 = inner.left() + s;
    const double x5 = inner.left() + w + 2 * stroke + s;
    const double top = inner.top() + s;
    const double mid = inner.top() + h / 2;
    const double bottom = inner.bottom() - s;
    const double cw = w - stroke;
    QPainterPath two;
    two.moveTo(x2, top);
    two.lineTo(x2 + cw, top);
    two.lineTo(x2 + cw, mid);
    two.lineTo(x2, mid);
    two.lineTo(x2, bottom);
    two.lineTo(x2 + cw, bottom);
    QPainterPath five;
    five.moveTo(x5 + cw, top);
    five.lineTo(x5, top);
    five.lineTo(x5, mid);
    five.lineTo(x5 + cw, mid);
    five.lineTo(x5 + cw, bottom);
    five.lineTo(x5, bottom);
    p.drawPath(two);
    p.drawPath(five);
    p.setPen(Qt::NoPen);
}

// The drawing with its colours no longer multiplied by their alpha, worked
// out here in whole numbers: the toolkit's own conversion rounds by the
// processor's vector instructions, and soft edges would differ by a level.
QImage unpremultiplied(const QImage& drawn) {
    QImage out(drawn.size(), QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            const int alpha = qAlpha(from[x]);
            const auto channel = [alpha](int c) {
                return alpha == 0 ? 0 : std::min(255, (c * 255 + alpha / 2) / alpha);
            };
            to[x] = qRgba(channel(qRed(from[x])), channel(qGreen(from[x])), channel(qBlue(from[x])),
                          alpha);
        }
    }
    return out;
}

// Top to bottom: 0 at `top`, 1 at `bottom`.
double downwards(double y, double top, double bottom) {
    return (y - top) / (bottom - top);
}

void drawCasing(QPainter& p, double scale) {
    // The edge, darker all round, then the face lit from above.
    fillRounded(p, casingRect, casingRadius, QColor(40, 43, 24));
    fillShaded(p, roundedPath(casingRect.adjusted(0.5, 0.4, -0.5, -0.7), casingRadius - 0.5), scale,
               [](double, double y) {
                   return between({{0.0, QColor(150, 156, 96)},
                                   {0.12, QColor(112, 118, 68)},
                                   {0.6, QColor(88, 94, 52)},
                                   {1.0, QColor(58, 62, 34)}},
                                  downwards(y, casingRect.top(), casingRect.bottom()));
               });
}

void drawPanel(QPainter& p, double scale) {
    const double pixel = 1.0 / scale; // one output pixel in icon units
    const PhotoLayout& l = photoLayout();
    const QRectF panel = toIcon(l.panel);
    // The lit lower lip of the recess, then the black glass.
    fillRounded(p, panel.adjusted(0, 0, 0, pixel * 0.7), 0.8, QColor(150, 156, 100));
    fillShaded(p, roundedPath(panel, 0.8), scale, [&panel](double, double y) {
        return between(
            {{0.0, QColor(6, 6, 6)}, {0.35, QColor(34, 35, 33)}, {1.0, QColor(12, 12, 11)}},
            downwards(y, panel.top(), panel.bottom()));
    });

    segmentedBar(p, l.bar1, 10, QColor(255, 221, 69), pixel);
    segmentedBar(p, l.bar2, 20, QColor(89, 238, 63), pixel);

    p.fillRect(toIcon(l.block1), QColor(4, 4, 4));
    const Box& b1 = l.block1;
    p.fillRect(toIcon(Box{b1.left + 2, b1.top + 2.5f, b1.width - 4, 5}), QColor(255, 179, 48));
    p.fillRect(toIcon(l.block2), QColor(4, 4, 4));
    drawReadout(p, l.block2, pixel);
    for (const Box& lamp : {l.lamp1, l.lamp2}) {
        // At least a pixel and a half across, so that small icons keep them.
        const QPointF c = toIcon(lamp.centre().x, lamp.centre().y);
        const double radius = std::max(toIcon(lamp.grown(-1.8f)).width() / 2, 0.75 * pixel);
        // A glow from the centre outwards.
        QPainterPath disc;
        disc.addEllipse(c, radius, radius);
        // (sqrt rounds correctly everywhere; a library's hypot need not.)
        fillShaded(p, disc, scale, [c, radius](double x, double y) {
            const double dx = x - c.x();
            const double dy = y - c.y();
            return between({{0.0, QColor(255, 180, 90)},
                            {0.7, QColor(255, 140, 42)},
                            {1.0, QColor(235, 110, 30)}},
                           std::sqrt(dx * dx + dy * dy) / radius);
        });
    }
    for (const Box& centre : {l.pill1, l.pill2}) {
        const QRectF r = toIcon(centre.grown(0.5f)).adjusted(0, -pixel * 0.5, 0, pixel * 0.5);
        fillRounded(p, r, r.width() / 2, QColor(168, 168, 162));
    }
}

void drawStrip(QPainter& p, double pixel) {
    const PhotoLayout& l = photoLayout();
    const QRectF strip = toIcon(l.strip);
    fillRounded(p, strip, strip.height() / 2, QColor(22, 23, 21));
    if (pixel > 0.5) {
        return; // too small for the buttons to show
    }
    for (std::size_t i = 1; i + 1 < l.stripPlaces.size(); ++i) {
        const QRectF r = toIcon(l.stripPlaces[i].grown(-3.0f)).adjusted(0, pixel * 0.4, 0, 0);
        const double side = std::min(r.width(), r.height());
        p.setBrush(QColor(96, 97, 92));
        p.drawEllipse(QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side));
    }
}

} // namespace

QImage renderIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double scale = size / unit;
        p.scale(scale, scale);
        drawCasing(p, scale);
        drawPanel(p, scale);
        drawStrip(p, 1.0 / scale);
    }
    return unpremultiplied(image);
}

} // namespace assetgen
