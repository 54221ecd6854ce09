/*
 * Sorts pixels into colour classes by fixed thresholds and gathers shares, means and centres over
 * boxes of an image. The class tests serve as the `pick` argument of the box functions, which
 * visit each pixel of a box, right and bottom edges included. Nothing is kept between calls, and
 * boxes are expected to lie inside the image.
 */
#include "BoxStats.h"

#include <algorithm>
#include <cmath>

namespace assets_test {

// The weights add up to 1, so the result stays between 0 and 255.
double luminance(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// Yellow and orange meet at green = 0.75 red without overlapping: at red 200, green from 150 up is
// yellow and 80 to 149 is orange.
bool isYellow(QRgb c) {
    return qRed(c) >= 170 && qGreen(c) >= 0.75 * qRed(c) && qBlue(c) <= 0.6 * qGreen(c);
}

bool isOrange(QRgb c) {
    return qRed(c) >= 170 && qGreen(c) >= 0.4 * qRed(c) && qGreen(c) < 0.75 * qRed(c) &&
           qBlue(c) <= 0.6 * qGreen(c);
}

bool isOrangeOrYellow(QRgb c) {
    return isOrange(c) || isYellow(c);
}

bool isGreen(QRgb c) {
    return qGreen(c) >= 150 && qGreen(c) >= 1.5 * qRed(c) && qGreen(c) >= 1.5 * qBlue(c);
}

// The limits on luminance keep near-black and near-white out, though their channels are just as
// close together.
bool isGrey(QRgb c) {
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return luminance(c) >= 80 && luminance(c) <= 230 && hi - lo <= 25;
}

bool isDark(QRgb c) {
    return luminance(c) <= 50;
}

// Goes by the strongest channel, so a saturated colour counts however low its luminance: pure blue
// (0, 0, 255) has luminance 29 and is both lit and dark.
bool isLit(QRgb c) {
    return std::max({qRed(c), qGreen(c), qBlue(c)}) >= 160;
}

QRect pictureBox(panel::ElementId id) {
    const panel::Rect picture = panel::toPixels(panel::entry(panel::names::Image3).box);
    const panel::Rect r = panel::toPixels(panel::entry(id).box);
    return {r.left - picture.left, r.top - picture.top, r.width, r.height};
}

double share(const QImage& image, const QRect& box, const std::function<bool(QRgb)>& pick,
             bool round) {
    const double cx = box.left() + box.width() / 2.0;
    const double cy = box.top() + box.height() / 2.0;
    const double radius = std::min(box.width(), box.height()) / 2.0;
    int counted = 0;
    int picked = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const double dx = x + 0.5 - cx;
            const double dy = y + 0.5 - cy;
            // Distances run from pixel centres. In a 4 x 4 box the radius is 2 and a corner pixel
            // lies at 1.5, 1.5: 4.5 > 4 leaves it out, so 12 of 16 pixels count.
            if (round && dx * dx + dy * dy > radius * radius) {
                continue;
            }
            ++counted;
            picked += pick(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return counted == 0 ? 0.0 : static_cast<double>(picked) / counted;
}

double meanLuminance(const QImage& image, const QRect& box) {
    double sum = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            sum += luminance(image.pixel(x, y));
        }
    }
    // The box must not be empty, as its area is the divisor.
    return sum / (box.width() * box.height());
}

namespace {

struct Chroma {
    double r = 0, g = 0, b = 0;
};

// Taking off the mean removes brightness and leaves the hue: (200, 100, 60) gives (80, -20, -60),
// and a pure grey gives zeros.
Chroma chromaOf(double r, double g, double b) {
    const double grey = (r + g + b) / 3;
    return {r - grey, g - grey, b - grey};
}

std::optional<Chroma> meanChroma(const QImage& image, const QRect& region,
                                 const std::function<bool(QPoint)>& counts) {
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (!counts({x, y})) {
                continue;
            }
            const QRgb c = image.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    }
    if (n == 0) {
        return std::nullopt;
    }
    return chromaOf(r / n, g / n, b / n);
}

} // namespace

double tintTowards(const QImage& image, QRgb lit, const QRect& region,
                   const std::function<bool(QPoint)>& counts, const QRect& reference) {
    const auto there = meanChroma(image, region, counts);
    const auto ground = meanChroma(image, reference, [](QPoint) { return true; });
    // With no pixels to compare, the result is the same 0 as for no tint.
    if (!there || !ground) {
        return 0;
    }
    // `lit` must not be a grey, whose chroma has length 0. For red (255, 0, 0), a region of (50,
    // 40, 40) against a reference of (40, 40, 40) gives 1700 / 208.2, about 8.2.
    const Chroma d = chromaOf(qRed(lit), qGreen(lit), qBlue(lit));
    const double norm = std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b);
    return ((there->r - ground->r) * d.r + (there->g - ground->g) * d.g +
            (there->b - ground->b) * d.b) /
           norm;
}

// right() and bottom() are the last column and row inside the box, hence the + 1. The corners
// outside the box belong to no strip.
std::array<QRect, 4> stripsAround(const QRect& box, int width) {
    return {QRect(box.left() - width, box.top(), width, box.height()),
            QRect(box.right() + 1, box.top(), width, box.height()),
            QRect(box.left(), box.top() - width, box.width(), width),
            QRect(box.left(), box.bottom() + 1, box.width(), width)};
}

std::array<QRect, 4> edgesOf(const QRect& box, int inset) {
    return {QRect(box.left() + inset, box.top(), 1, box.height()),
            QRect(box.right() - inset, box.top(), 1, box.height()),
            QRect(box.left(), box.top() + inset, box.width(), 1),
            QRect(box.left(), box.bottom() - inset, box.width(), 1)};
}

std::optional<QPointF> centroid(const QImage& image, const QRect& box,
                                const std::function<bool(QRgb)>& pick) {
    double sx = 0;
    double sy = 0;
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (pick(image.pixel(x, y))) {
                // Counting from pixel centres, a single picked pixel at 3, 4 gives 3.5, 4.5.
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    }
    if (n == 0) {
        return std::nullopt;
    }
    return QPointF(sx / n, sy / n);
}

// The directory is joined to the slash at compile time, so the macro must be a string literal.
QString assetPath(const QString& name) {
    return QStringLiteral(ZENTAPHYL_ASSETS_DIR "/") + name;
}

} // namespace assets_test
