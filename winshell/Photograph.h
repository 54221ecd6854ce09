#pragma once

#include "MemoryBitmap.h"

#include <windows.h>

// The instrument's photograph in a bitmap of its own, at the size the window
// draws it: the panel's photograph for the window's scale
// (panel::ScaledPhotograph), copied once per scale.
class Photograph {
  public:
    // Makes the picture for a window drawn at scale (1 at 96 DPI).
    void prepare(double scale);
    // Copies the prepared picture to the target with its top-left at x, y.
    void draw(HDC target, int x, int y) const;

  private:
    MemoryBitmap bitmap_;
};
