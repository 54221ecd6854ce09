/*
 * Creates a 32-bit DIB section and keeps it selected in a memory drawing context, so GDI calls and
 * direct pixel writes reach the same memory. The constructor acquires both handles or throws;
 * moves hand them over, and release() gives them back for both the destructor and move assignment.
 */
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
    // The system allocates the pixels with the bitmap, so DeleteObject frees them too and pixels_
    // is never freed by itself.
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr) {
        throw std::runtime_error("cannot make a bitmap of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
    }
    pixels_ = static_cast<std::uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ == nullptr) {
        // The destructor does not run when a constructor throws, so the bitmap must be deleted
        // here.
        DeleteObject(bitmap_);
        bitmap_ = nullptr;
        throw std::runtime_error("cannot make a drawing surface of " + std::to_string(width) +
                                 " x " + std::to_string(height) + " pixels");
    }
    previous_ = SelectObject(dc_, bitmap_);
}

MemoryBitmap::~MemoryBitmap() {
    release();
}

MemoryBitmap::MemoryBitmap(MemoryBitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      dc_(std::exchange(other.dc_, nullptr)), bitmap_(std::exchange(other.bitmap_, nullptr)),
      previous_(std::exchange(other.previous_, nullptr)),
      pixels_(std::exchange(other.pixels_, nullptr)) {}

MemoryBitmap& MemoryBitmap::operator=(MemoryBitmap&& other) noexcept {
    if (this != &other) {
        // Frees this object's own handles before they are overwritten; without the self check, a
        // self-move would destroy the picture.
        release();
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        dc_ = std::exchange(other.dc_, nullptr);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        previous_ = std::exchange(other.previous_, nullptr);
        pixels_ = std::exchange(other.pixels_, nullptr);
    }
    return *this;
}

void MemoryBitmap::release() {
    if (dc_ != nullptr) {
        // GDI does not delete a bitmap that is still selected into a context, so the earlier one
        // goes back first.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
    }
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
}
