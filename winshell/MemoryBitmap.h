#pragma once

#include "UniqueHandle.h"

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
    MemoryBitmap(MemoryBitmap&& other) noexcept;
    MemoryBitmap& operator=(MemoryBitmap&& other) noexcept;
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    bool empty() const { return !dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    HDC dc() const { return dc_.get(); }
    // Written directly; GdiFlush() before drawing from them after GDI drew
    // into the bitmap, or after writing them before GDI draws from them.
    std::uint32_t* pixels() const { return pixels_; }

  private:
    int width_ = 0;
    int height_ = 0;
    // The drawing context goes first, which lets go of the bitmap selected
    // into it, so that the bitmap can then be deleted.
    BitmapHandle bitmap_;
    MemoryDcHandle dc_;
    std::uint32_t* pixels_ = nullptr;
};
