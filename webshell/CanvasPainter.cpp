#include "CanvasPainter.h"

#include "panel/CircleCoverage.h"
#include "panel/Layout.h"

#include <algorithm>

namespace {

constexpr std::uint32_t opaque = 0xFF000000u;

// The element table's &H00BBGGRR& is already red, green, blue in byte order.
std::uint32_t wordOf(panel::Colour colour) {
    return opaque | (colour.value & 0x00FFFFFFu);
}

panel::Rect intersection(const panel::Rect& a, const panel::Rect& b) {
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The fill laid over what is beneath with the coverage as its alpha, in
// premultiplied 8-bit steps as an alpha blend of a smoothed sprite does.
std::uint32_t blend(std::uint32_t under, std::uint32_t fill, double alpha) {
    const std::uint32_t a = static_cast<std::uint32_t>(255 * alpha + 0.5);
    std::uint32_t out = opaque;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t source =
            static_cast<std::uint32_t>(((fill >> shift) & 0xFFu) * alpha + 0.5);
        const std::uint32_t target = (under >> shift) & 0xFFu;
        const std::uint32_t mixed = source + (target * (255 - a) + 127) / 255;
        out |= std::min<std::uint32_t>(mixed, 255) << shift;
    }
    return out;
}

} // namespace

void CanvasPainter::setScale(double scale) {
    layout_ = panel::FigureLayout(scale);
    const panel::Size size = panel::clientSize(scale);
    width_ = size.width;
    height_ = size.height;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), opaque);
    // The photograph of another scale does not fit this one.
    picture_.clear();
}

void CanvasPainter::setPicture(int width, int height, const std::uint32_t* words) {
    pictureWidth_ = width;
    pictureHeight_ = height;
    // Red and blue change places: the canvas holds red in the lowest byte.
    picture_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::transform(words, words + picture_.size(), picture_.begin(), [](std::uint32_t word) {
        return opaque | (word & 0xFF00u) | (word >> 16 & 0xFFu) | (word & 0xFFu) << 16;
    });
}

void CanvasPainter::paint(const panel::Panel& panel, const panel::Rect& deviceArea) {
    const panel::Rect area = intersection(deviceArea, {0, 0, width_, height_});
    if (area.empty()) {
        return;
    }
    fill(area, opaque);
    panel::forEachFigure(panel, layout_, area, [&](const panel::Figure& figure) {
        switch (figure.kind) {
        case panel::FigureKind::Picture:
            drawPicture(figure.deviceBox, area);
            break;
        case panel::FigureKind::Rectangle:
            fill(intersection(figure.deviceBox, area), wordOf(figure.fill));
            break;
        case panel::FigureKind::Circle:
            drawCircle(figure, area);
            break;
        }
    });
}

void CanvasPainter::fill(const panel::Rect& area, std::uint32_t word) {
    for (int y = area.top; y < area.bottom(); ++y) {
        const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + area.left, row + area.right(), word);
    }
}

void CanvasPainter::drawPicture(const panel::Rect& at, const panel::Rect& area) {
    // Not loaded yet: the photograph's place stays black until it is.
    if (picture_.empty()) {
        return;
    }
    const panel::Rect shown =
        intersection(intersection(at, area), {at.left, at.top, pictureWidth_, pictureHeight_});
    for (int y = shown.top; y < shown.bottom(); ++y) {
        const auto from = picture_.begin() +
                          static_cast<std::ptrdiff_t>(y - at.top) * pictureWidth_ +
                          (shown.left - at.left);
        auto to = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + shown.left;
        std::copy(from, from + shown.width, to);
    }
}

void CanvasPainter::drawCircle(const panel::Figure& circle, const panel::Rect& area) {
    const panel::Rect shown = intersection(circle.deviceBox, area);
    const std::uint32_t colour = wordOf(circle.fill);
    const double radius = circle.area.width / 2;
    const double centreX = circle.area.left + radius;
    const double centreY = circle.area.top + circle.area.height / 2;
    for (int y = shown.top; y < shown.bottom(); ++y) {
        for (int x = shown.left; x < shown.right(); ++x) {
            const double alpha = panel::circleCoverage(x, y, centreX, centreY, radius);
            if (alpha > 0) {
                std::uint32_t& word = pixels_[static_cast<std::size_t>(y) * width_ + x];
                word = blend(word, colour, alpha);
            }
        }
    }
}
