/*
 * Chooses which density of the photograph to draw from and averages its pixels into a screen's
 * device pixels. The chosen density and the outlines of the rectangle shapes reach reducePicture
 * as arguments. It first labels each source pixel with the sharp box its centre lies in, then
 * gives each device pixel the weighted mean of the covered source pixels that carry its own label.
 * Nothing is kept between calls.
 */
#include "PictureReduction.h"

#include "Layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace panel {

namespace {

// Which of the boxes (by index) holds a point; -1 for none.
template <typename Contains> int boxHolding(const std::vector<Rect>& boxes, Contains contains) {
    // Where boxes overlap the lowest index wins, for source and device pixels alike, so both are
    // labelled by the same rule.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (contains(boxes[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::uint32_t channel(std::uint32_t word, int shift) {
    return (word >> shift) & 0xFFu;
}

std::uint32_t rounded(double value) {
    // The cast truncates, so adding a half rounds to the nearest: 127.5 becomes 128. A mean of
    // bytes is at most 255, and 255.5 still truncates to 255, so the result fits its byte.
    return static_cast<std::uint32_t>(value + 0.5);
}

} // namespace

int pictureScaleFor(double scale, std::span<const int> scales) {
    if (scales.empty()) {
        throw std::invalid_argument("no density of the photograph to choose from");
    }
    int chosen = 0;
    for (int s : scales) {
        // Of the scales 1, 2 and 3, a wanted 1.5 takes 2 and a wanted 4 leaves chosen at 0. The
        // tolerance lets a scale a rounding error above 2 still take 2 instead of 3.
        if (s >= scale - 1e-9 && (chosen == 0 || s < chosen)) {
            chosen = s;
        }
    }
    return chosen != 0 ? chosen : *std::max_element(scales.begin(), scales.end());
}

std::vector<Rect> rectangleShapeBoxes() {
    std::vector<Rect> boxes;
    for (std::size_t row = 0; row < elementCount; ++row) {
        const Element& e = elements[row];
        // Only the table is asked, so a shape counts whether or not it is shown at the moment.
        if (e.kind == Kind::Shape && e.form == Form::Rectangle) {
            boxes.push_back(pixelBox(ElementId{row}));
        }
    }
    return boxes;
}

Pixels reducePicture(const Pixels& source, int sourceScale, const Rect& place, double scale,
                     const std::vector<Rect>& sharpBoxes) {
    const Rect target = deviceBox(place, scale);
    const double s = sourceScale;
    const int width = source.width;

    // The sharp box each source pixel lies in, by its centre.
    std::vector<int> sourceBox(static_cast<std::size_t>(width * source.height));
    for (int y = 0; y < source.height; ++y) {
        const double cy = place.top + (y + 0.5) / s;
        for (int x = 0; x < width; ++x) {
            const double cx = place.left + (x + 0.5) / s;
            sourceBox[static_cast<std::size_t>(y * width + x)] =
                boxHolding(sharpBoxes, [&](const Rect& b) {
                    return cx >= b.left && cx <= b.right() && cy >= b.top && cy <= b.bottom();
                });
        }
    }
    std::vector<Rect> deviceBoxes;
    // Kept in the order of sharpBoxes, so that an index here and one in sourceBox mean the same
    // box.
    for (const Rect& b : sharpBoxes) {
        deviceBoxes.push_back(deviceBox(b, scale));
    }

    Pixels out{target.width, target.height,
               std::vector<std::uint32_t>(static_cast<std::size_t>(target.width * target.height))};
    for (int oy = 0; oy < out.height; ++oy) {
        const int dy = target.top + oy;
        // The source rows the device row covers, in source pixels.
        const double y0 = std::max(0.0, (dy / scale - place.top) * s);
        const double y1 = std::min<double>(source.height, ((dy + 1) / scale - place.top) * s);
        for (int ox = 0; ox < out.width; ++ox) {
            const int dx = target.left + ox;
            // From a source at 2 to a scale of 1.5 with the place at left 0, device column 1
            // covers source columns 1.333 to 2.667. The clamps keep the loops below inside the
            // picture.
            const double x0 = std::max(0.0, (dx / scale - place.left) * s);
            const double x1 = std::min<double>(width, ((dx + 1) / scale - place.left) * s);
            const int here = boxHolding(deviceBoxes, [&](const Rect& b) {
                return dx >= b.left && dx < b.right() && dy >= b.top && dy < b.bottom();
            });
            std::uint32_t& word = out.words[static_cast<std::size_t>(oy * out.width + ox)];
            // Stays opaque black if neither pass covers a source pixel; the colours are or-ed into
            // its zero bits.
            word = 0xFF000000u;
            // Weighted sums, first over the pixels on this side of every
            // sharp outline, then, should none be covered, over all.
            for (const bool onlyThisSide : {true, false}) {
                double r = 0, g = 0, b = 0, weight = 0;
                for (int sy = int(std::floor(y0)); sy < int(std::ceil(y1)); ++sy) {
                    const double wy = std::min<double>(y1, sy + 1) - std::max<double>(y0, sy);
                    for (int sx = int(std::floor(x0)); sx < int(std::ceil(x1)); ++sx) {
                        const std::size_t at = static_cast<std::size_t>(sy * width + sx);
                        if (onlyThisSide && sourceBox[at] != here) {
                            continue;
                        }
                        // The area of the source pixel inside the covered range: in the example
                        // above, columns 1 and 2 count 0.667 of their width each.
                        const double w =
                            wy * (std::min<double>(x1, sx + 1) - std::max<double>(x0, sx));
                        r += w * channel(source.words[at], 16);
                        g += w * channel(source.words[at], 8);
                        b += w * channel(source.words[at], 0);
                        weight += w;
                    }
                }
                if (weight > 0) {
                    word |=
                        rounded(r / weight) << 16 | rounded(g / weight) << 8 | rounded(b / weight);
                    break;
                }
            }
        }
    }
    return out;
}

} // namespace panel
