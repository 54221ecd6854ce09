#include "MemoryBitmap.h"

#include <stdexcept>
#include <string>
#include <utility>

MemoryBitmap::MemoryBitmap(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_) {
        throw std::runtime_error("cannot make a bitmap of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
    }
    pixels_ = static_cast<std::uint32_t*>(bits);
    dc_.reset(CreateCompatibleDC(nullptr));
    if (!dc_) {
        throw std::runtime_error("cannot make a drawing surface of " + std::to_string(width) +
                                 " x " + std::to_string(height) + " pixels");
    }
    SelectObject(dc_.get(), bitmap_.get());
}

MemoryBitmap::MemoryBitmap(MemoryBitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      bitmap_(std::move(other.bitmap_)), dc_(std::move(other.dc_)),
      pixels_(std::exchange(other.pixels_, nullptr)) {}

MemoryBitmap& MemoryBitmap::operator=(MemoryBitmap&& other) noexcept {
    if (this != &other) {
        // The old drawing context before the old bitmap, as when one goes.
        dc_ = std::move(other.dc_);
        bitmap_ = std::move(other.bitmap_);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::exchange(other.pixels_, nullptr);
    }
    return *this;
}
