#include "Icon.h"

#include "Layout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>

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

void fillRounded(QPainter& p, const QRectF& r, double radius, const QBrush& brush) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, brush);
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

void drawCasing(QPainter& p) {
    // The edge, darker all round, then the face lit from above.
    fillRounded(p, casingRect, casingRadius, QColor(40, 43, 24));
    QLinearGradient face(0, casingRect.top(), 0, casingRect.bottom());
    face.setColorAt(0.0, QColor(150, 156, 96));
    face.setColorAt(0.12, QColor(112, 118, 68));
    face.setColorAt(0.6, QColor(88, 94, 52));
    face.setColorAt(1.0, QColor(58, 62, 34));
    fillRounded(p, casingRect.adjusted(0.5, 0.4, -0.5, -0.7), casingRadius - 0.5, face);
}

void drawPanel(QPainter& p, double pixel) {
    const PhotoLayout& l = photoLayout();
    const QRectF panel = toIcon(l.panel);
    // The lit lower lip of the recess, then the black glass.
    fillRounded(p, panel.adjusted(0, 0, 0, pixel * 0.7), 0.8, QColor(150, 156, 100));
    QLinearGradient glass(0, panel.top(), 0, panel.bottom());
    glass.setColorAt(0.0, QColor(6, 6, 6));
    glass.setColorAt(0.35, QColor(34, 35, 33));
    glass.setColorAt(1.0, QColor(12, 12, 11));
    fillRounded(p, panel, 0.8, glass);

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
        QRadialGradient glow(c, radius);
        glow.setColorAt(0.0, QColor(255, 180, 90));
        glow.setColorAt(0.7, QColor(255, 140, 42));
        glow.setColorAt(1.0, QColor(235, 110, 30));
        p.setBrush(glow);
        p.drawEllipse(c, radius, radius);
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
        const double pixel = 1.0 / scale; // one output pixel in icon units
        drawCasing(p);
        drawPanel(p, pixel);
        drawStrip(p, pixel);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace assetgen
