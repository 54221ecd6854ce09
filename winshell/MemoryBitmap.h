#pragma once

#include <windows.h>

#include <cstdint>

// A 32-bit picture in memory with rows from the top, selected into a drawing
// context of its own: what the window draws into off screen, and what it
// copies or blends from. Its pixels are 0xAARRGGBB words.
class MemoryBitmap {
  public:
    MemoryBitmap() = default;
    // Throws std::runtime_error when the system has no room for it or for
    // its drawing context.
    MemoryBitmap(int width, int height);
    ~MemoryBitmap();
    MemoryBitmap(MemoryBitmap&& other) noexcept;
    MemoryBitmap& operator=(MemoryBitmap&& other) noexcept;
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    bool empty() const { return dc_ == nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    HDC dc() const { return dc_; }
    // Written directly; GdiFlush() before drawing from them after GDI drew
    // into the bitmap, or after writing them before GDI draws from them.
    std::uint32_t* pixels() const { return pixels_; }

  private:
    void release();

    int width_ = 0;
    int height_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};
