#include "Photograph.h"

#include "PhotographVariants.h"
#include "panel/Layout.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

panel::Pixels Photograph::load(int resourceId) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(2));
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const auto* header =
        static_cast<const BITMAPINFOHEADER*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (header == nullptr || header->biBitCount != 24 || header->biCompression != BI_RGB) {
        throw std::runtime_error("the photograph is missing from the program");
    }
    panel::Pixels p;
    p.width = header->biWidth;
    p.height = std::abs(header->biHeight);
    const bool bottomUp = header->biHeight > 0;
    const auto* rows = reinterpret_cast<const std::uint8_t*>(header) + header->biSize;
    // Rows of blue, green and red bytes, each padded to a whole number of words.
    const std::size_t stride = (static_cast<std::size_t>(p.width) * 3 + 3) & ~std::size_t{3};
    p.words.reserve(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* row =
            rows + stride * static_cast<std::size_t>(bottomUp ? p.height - 1 - y : y);
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* bgr = row + 3 * x;
            p.words.push_back(std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0]);
        }
    }
    return p;
}

void Photograph::prepare(double scale) {
    std::vector<int> scales;
    for (const PhotographVariant& v : photographVariants) {
        scales.push_back(v.scale);
    }
    const int from = panel::pictureScaleFor(scale, scales);
    const auto variant =
        std::find_if(std::begin(photographVariants), std::end(photographVariants),
                     [from](const PhotographVariant& v) { return v.scale == from; });
    panel::Pixels pixels = load(variant->resourceId);
    if (from != scale) {
        pixels = panel::reducePicture(pixels, from, panel::pixelBox(panel::names::Image3), scale,
                                      panel::rectangleShapeBoxes());
    }
    bitmap_ = MemoryBitmap(pixels.width, pixels.height);
    // The bitmap's words are 0x00RRGGBB as well; BitBlt reads no alpha.
    std::copy(pixels.words.begin(), pixels.words.end(), bitmap_.pixels());
    GdiFlush();
}

void Photograph::draw(HDC target, int x, int y) const {
    BitBlt(target, x, y, bitmap_.width(), bitmap_.height(), bitmap_.dc(), 0, 0, SRCCOPY);
}
