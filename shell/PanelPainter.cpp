#include "PanelPainter.h"

#include "Assets.h"
#include "QtGeometry.h"
#include "panel/Layout.h"

#include <QGuiApplication>
#include <QPainter>

PanelPainter::PanelPainter()
    : picture_(assets::instrumentPicture), labelPalette_(QGuiApplication::palette()) {}

QRect PanelPainter::box(panel::ElementId id) {
    return toQRect(panel::pixelBox(id));
}

QRectF PanelPainter::figure(panel::ElementId shape) {
    const panel::FloatRect f = panel::circleFigure(shape);
    return {f.left, f.top, f.width, f.height};
}

QColor PanelPainter::colour(panel::Colour colour, const QPalette& palette) {
    if (colour.isSystem()) {
        // Entry 5 of the colour scheme is the window background: the colour
        // behind a window's content, such as the inside of text fields and
        // lists. Qt's palette calls that role Base. Its Window role is the
        // grey face of dialogs and buttons instead (the scheme's entry 15), so
        // Base is the faithful match. No other system colour is in use.
        return palette.color(QPalette::Base);
    }
    return {colour.red(), colour.green(), colour.blue()};
}

void PanelPainter::paint(QPainter& painter, const panel::Panel& panel, const QRegion& dirty) const {
    // One rectangle of the region at a time: a rectangular clip is far
    // cheaper to draw through than a clip of many rectangles.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool callerClips = painter.hasClipping();
    const QRegion callersClip = callerClips ? painter.clipRegion() : QRegion();
    for (const QRect& area : dirty) {
        if (!callerClips) {
            painter.setClipRect(area);
        } else {
            painter.setClipRegion(callersClip & area);
        }
        paintArea(painter, panel, area);
    }
    painter.restore();
}

void PanelPainter::paintArea(QPainter& painter, const panel::Panel& panel,
                             const QRect& area) const {
    painter.fillRect(area, Qt::black);

    // From the last row of the table to the first: each element over those
    // below it. Only what meets the area is drawn.
    for (std::size_t row = panel::elementCount; row-- > 0;) {
        const panel::ElementId id{row};
        const panel::Element& e = panel::entry(id);
        switch (e.kind) {
        case panel::Kind::Picture: {
            // At its natural size, neither stretched nor framed.
            const QRect place(box(id).topLeft(), picture_.deviceIndependentSize().toSize());
            if (area.intersects(place)) {
                painter.drawPixmap(place.topLeft(), picture_);
            }
            break;
        }
        case panel::Kind::Label:
            if (area.intersects(box(id))) {
                paintLabel(painter, e, box(id));
            }
            break;
        case panel::Kind::Shape:
            if (panel.isVisible(id) && area.intersects(box(id))) {
                paintShape(painter, id, panel.fill(id));
            }
            break;
        case panel::Kind::Timer:
        case panel::Kind::TextField:
        case panel::Kind::PushButton:
            break;
        }
    }
}

void PanelPainter::paintLabel(QPainter& painter, const panel::Element& label,
                              const QRect& box) const {
    // A plain caption on the label's own background, with no border.
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.fillRect(box, labelPalette_.color(QPalette::Window));
    painter.setPen(labelPalette_.color(QPalette::WindowText));
    painter.drawText(
        box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
        QString::fromUtf8(label.caption.data(), static_cast<qsizetype>(label.caption.size())));
    painter.restore();
}

void PanelPainter::paintShape(QPainter& painter, panel::ElementId shape, panel::Colour fill) const {
    if (panel::entry(shape).form == panel::Form::Circle) {
        painter.drawImage(box(shape).topLeft(),
                          sprite(shape, fill, painter.device()->devicePixelRatio()));
    } else {
        painter.fillRect(box(shape), colour(fill, QGuiApplication::palette()));
    }
}

const QImage& PanelPainter::sprite(panel::ElementId circle, panel::Colour fill,
                                   qreal devicePixelRatio) const {
    for (const Sprite& s : sprites_) {
        if (s.row == circle.row && s.fill == fill && s.devicePixelRatio == devicePixelRatio) {
            return s.image;
        }
    }
    // No shape has an outline; circles are smoothed so that they look round.
    const QRect b = box(circle);
    QImage image(b.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(fill, QGuiApplication::palette()));
    p.drawEllipse(figure(circle).translated(-b.topLeft()));
    p.end();
    sprites_.push_back({circle.row, fill, devicePixelRatio, std::move(image)});
    return sprites_.back().image;
}
