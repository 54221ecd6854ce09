#include "Photograph.h"

#include "PhotographVariants.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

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
        out[i * 4 + 0] = pixels.samples[i * 3 + 0];
        out[i * 4 + 1] = pixels.samples[i * 3 + 1];
        out[i * 4 + 2] = pixels.samples[i * 3 + 2];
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
