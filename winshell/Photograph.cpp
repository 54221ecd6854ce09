#include "Photograph.h"

#include "PhotographVariants.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// Along one axis: which source pixels an output pixel covers, and by how much.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

// Output pixel i covers the source interval [i, i + 1) * source / target; each
// source pixel counts by its overlap with it (an area average, which neither
// blurs an exact enlargement by a whole factor nor drops pixels when reducing).
std::vector<Span> spans(int source, int target) {
    std::vector<Span> result(static_cast<std::size_t>(target));
    const double step = static_cast<double>(source) / target;
    for (int i = 0; i < target; ++i) {
        const double from = i * step;
        const double to = (i + 1) * step;
        Span& s = result[static_cast<std::size_t>(i)];
        s.first = static_cast<int>(std::floor(from));
        for (int p = s.first; p < to && p < source; ++p) {
            const double overlap = std::fmin(to, p + 1.0) - std::fmax(from, static_cast<double>(p));
            s.weights.push_back(overlap / step);
        }
    }
    return result;
}

} // namespace

Photograph::~Photograph() {
    release();
}

void Photograph::release() {
    if (dc_ != nullptr) {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
        dc_ = nullptr;
        bitmap_ = nullptr;
    }
}

Photograph::Pixels Photograph::load(int resourceId) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(2));
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const auto* header =
        static_cast<const BITMAPINFOHEADER*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (header == nullptr || header->biBitCount != 24 || header->biCompression != BI_RGB) {
        throw std::runtime_error("the photograph is missing from the program");
    }
    Pixels p;
    p.width = header->biWidth;
    p.height = std::abs(header->biHeight);
    const bool bottomUp = header->biHeight > 0;
    const auto* rows = reinterpret_cast<const std::uint8_t*>(header) + header->biSize;
    const std::size_t stride = (static_cast<std::size_t>(p.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t row = static_cast<std::size_t>(p.width) * 3;
    p.bgr.resize(row * static_cast<std::size_t>(p.height));
    for (int y = 0; y < p.height; ++y) {
        const int from = bottomUp ? p.height - 1 - y : y;
        std::memcpy(&p.bgr[row * static_cast<std::size_t>(y)],
                    rows + stride * static_cast<std::size_t>(from), row);
    }
    return p;
}

Photograph::Pixels Photograph::resample(const Pixels& source, int width, int height) {
    if (source.width == width && source.height == height) {
        return source;
    }
    const std::vector<Span> across = spans(source.width, width);
    const std::vector<Span> down = spans(source.height, height);
    // Across first, into floating point, then down.
    std::vector<double> wide(static_cast<std::size_t>(width) * source.height * 3);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Span& s = across[static_cast<std::size_t>(x)];
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (std::size_t k = 0; k < s.weights.size(); ++k) {
                    const std::size_t at =
                        (static_cast<std::size_t>(y) * source.width + s.first + k) * 3 + c;
                    sum += s.weights[k] * source.bgr[at];
                }
                wide[(static_cast<std::size_t>(y) * width + x) * 3 + c] = sum;
            }
        }
    }
    Pixels result{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        const Span& s = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (std::size_t k = 0; k < s.weights.size(); ++k) {
                    sum += s.weights[k] *
                           wide[((s.first + k) * static_cast<std::size_t>(width) + x) * 3 + c];
                }
                const long v = std::lround(sum);
                result.bgr[(static_cast<std::size_t>(y) * width + x) * 3 + c] =
                    static_cast<std::uint8_t>(v < 0     ? 0
                                              : v > 255 ? 255
                                                        : v);
            }
        }
    }
    return result;
}

void Photograph::prepare(double scale, int width, int height) {
    // The variant closest above the scale: reduced, it keeps the detail an
    // enlargement of a smaller one would not have.
    const PhotographVariant* chosen = nullptr;
    const PhotographVariant* largest = nullptr;
    for (const PhotographVariant& v : photographVariants) {
        if (v.scale >= scale - 1e-9 && (chosen == nullptr || v.scale < chosen->scale)) {
            chosen = &v;
        }
        if (largest == nullptr || v.scale > largest->scale) {
            largest = &v;
        }
    }
    if (chosen == nullptr) {
        chosen = largest;
    }
    const Pixels pixels = resample(load(chosen->resourceId), width, height);

    release();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) {
        throw std::runtime_error("cannot make the photograph's bitmap");
    }
    auto* out = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        out[i * 4 + 0] = pixels.bgr[i * 3 + 0];
        out[i * 4 + 1] = pixels.bgr[i * 3 + 1];
        out[i * 4 + 2] = pixels.bgr[i * 3 + 2];
        out[i * 4 + 3] = 0;
    }
    GdiFlush();
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    width_ = width;
    height_ = height;
}

void Photograph::draw(HDC target, int x, int y) const {
    BitBlt(target, x, y, width_, height_, dc_, 0, 0, SRCCOPY);
}
