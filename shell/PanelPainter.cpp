#include "PanelPainter.h"

#include "DeviceBox.h"
#include "QtGeometry.h"
#include "panel/Layout.h"
#include "panel/ScaledPhotograph.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace panel::names;

namespace {

// The photograph as drawn at a scale, in the pixels the panel made for it:
// the compiled-in ones wrapped, read-only and without a copy; reduced ones
// copied into an image of their own.
QImage photographImage(qreal scale) {
    const panel::ScaledPhotograph photograph(scale);
    const QImage wrapped(reinterpret_cast<const uchar*>(photograph.words()), photograph.width(),
                         photograph.height(), photograph.width() * 4, QImage::Format_RGB32);
    return photograph.compiledIn() ? wrapped : wrapped.copy();
}

} // namespace

PanelPainter::PanelPainter() {
    for (const int scale : panel::photographScales()) {
        pictures_.push_back({static_cast<qreal>(scale), photographImage(scale)});
    }
}

const QImage& PanelPainter::picture(qreal scale) const {
    for (const ScaledPicture& p : pictures_) {
        if (p.scale == scale) {
            return p.image;
        }
    }
    // Between the compiled-in scales (1.25, 1.5, 2.5 and the like): the next
    // larger one, reduced, or above them all the largest, enlarged.
    pictures_.push_back({scale, photographImage(scale)});
    return pictures_.back().image;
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
    // cheaper to draw through than a clip of many rectangles. Everything is
    // drawn in device pixels, and the clip is the
    // rectangle's device box: the device pixels the window system repaints
    // for it, also where its edges fall between device pixels.
    const qreal scale = painter.device()->devicePixelRatio();
    const bool callerClips = painter.hasClipping();
    for (const QRect& area : dirty) {
        painter.save();
        painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale), true);
        painter.setClipRect(deviceBox(area, scale),
                            callerClips ? Qt::IntersectClip : Qt::ReplaceClip);
        paintArea(painter, panel, area, scale);
        painter.restore();
    }
}

void PanelPainter::paintArea(QPainter& painter, const panel::Panel& panel, const QRect& area,
                             qreal scale) const {
    const QRect deviceArea = deviceBox(area, scale);
    painter.fillRect(deviceArea, Qt::black);
    if (layout_.scale() != scale) {
        layout_ = panel::FigureLayout(scale);
    }
    panel::forEachFigure(panel, layout_, fromQRect(deviceArea), [&](const panel::Figure& figure) {
        const QRect at = toQRect(figure.deviceBox);
        switch (figure.kind) {
        case panel::FigureKind::Picture:
            // At its natural size, neither stretched nor framed: the
            // picture's own pixels at the device box of its box.
            painter.drawImage(at.topLeft(), picture(scale));
            break;
        case panel::FigureKind::Rectangle:
            painter.fillRect(at, colour(figure.fill, QGuiApplication::palette()));
            break;
        case panel::FigureKind::Circle:
            painter.drawImage(at.topLeft(), sprite(figure, scale));
            break;
        }
    });
}

const QImage& PanelPainter::sprite(const panel::Figure& circle, qreal scale) const {
    for (const Sprite& s : sprites_) {
        if (s.row == circle.id.row && s.fill == circle.fill && s.scale == scale) {
            return s.image;
        }
    }
    // No shape has an outline; circles are smoothed so that they look round.
    // Drawn in device pixels over the device box of the circle's box.
    const QRect at = toQRect(circle.deviceBox);
    QImage image(at.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(circle.fill, QGuiApplication::palette()));
    p.drawEllipse(toQRectF(circle.area).translated(-at.topLeft()));
    p.end();
    sprites_.push_back({circle.id.row, circle.fill, scale, std::move(image)});
    return sprites_.back().image;
}
