#pragma once

#include <windows.h>

// The off-screen copy of the client area that a paint is drawn into before it
// is copied to the screen in one go, so that nothing flickers.
class BackBuffer {
  public:
    BackBuffer() = default;
    ~BackBuffer();
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    // A drawing surface at least width x height, compatible with the screen's.
    HDC prepare(HDC screen, int width, int height);

  private:
    void release();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
