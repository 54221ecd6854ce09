#include "Photograph.h"

#include "PhotographVariants.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

AreaResampler::Picture Photograph::load(int resourceId) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(2));
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const auto* header =
        static_cast<const BITMAPINFOHEADER*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (header == nullptr || header->biBitCount != 24 || header->biCompression != BI_RGB) {
        throw std::runtime_error("the photograph is missing from the program");
    }
    AreaResampler::Picture p;
    p.width = header->biWidth;
    p.height = std::abs(header->biHeight);
    const bool bottomUp = header->biHeight > 0;
    const auto* rows = reinterpret_cast<const std::uint8_t*>(header) + header->biSize;
    const std::size_t stride = (static_cast<std::size_t>(p.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t row = static_cast<std::size_t>(p.width) * 3;
    p.samples.resize(row * static_cast<std::size_t>(p.height));
    for (int y = 0; y < p.height; ++y) {
        const int from = bottomUp ? p.height - 1 - y : y;
        std::memcpy(&p.samples[row * static_cast<std::size_t>(y)],
                    rows + stride * static_cast<std::size_t>(from), row);
    }
    return p;
}

const PhotographVariant& Photograph::variantFor(double scale,
                                                std::span<const PhotographVariant> variants) {
    // The smallest at or above the scale: reduced, it keeps the detail an
    // enlargement of a smaller one would not have. Else the largest.
    const PhotographVariant* chosen = nullptr;
    const PhotographVariant* largest = nullptr;
    for (const PhotographVariant& v : variants) {
        if (v.scale >= scale - 1e-9 && (chosen == nullptr || v.scale < chosen->scale)) {
            chosen = &v;
        }
        if (largest == nullptr || v.scale > largest->scale) {
            largest = &v;
        }
    }
    if (largest == nullptr) {
        throw std::invalid_argument("no photograph to choose from");
    }
    return chosen != nullptr ? *chosen : *largest;
}

void Photograph::prepare(double scale, int width, int height) {
    const AreaResampler::Picture pixels = AreaResampler::resample(
        load(variantFor(scale, photographVariants).resourceId), width, height);

    bitmap_ = MemoryBitmap(width, height);
    // The samples are blue, green and red, as the words' low three bytes.
    std::uint32_t* out = bitmap_.pixels();
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        out[i] = std::uint32_t{pixels.samples[i * 3 + 2]} << 16 |
                 std::uint32_t{pixels.samples[i * 3 + 1]} << 8 | pixels.samples[i * 3 + 0];
    }
    GdiFlush();
}

void Photograph::draw(HDC target, int x, int y) const {
    BitBlt(target, x, y, bitmap_.width(), bitmap_.height(), bitmap_.dc(), 0, 0, SRCCOPY);
}
