#pragma once

#include "MemoryBitmap.h"

#include <windows.h>

// The off-screen copy of the client area that a paint is drawn into before it
// is copied to the screen in one go, so that nothing flickers.
class BackBuffer {
  public:
    // A drawing surface at least width x height.
    HDC prepare(int width, int height);

  private:
    MemoryBitmap bitmap_;
};
