#pragma once

#include "MemoryBitmap.h"

#include <windows.h>

// One circle drawn once, smoothed, on a transparent box of its own: a 32-bit
// bitmap with premultiplied alpha that GdiAlphaBlend lays over what lies beneath.
// GDI draws no smooth circles itself, and GDI+'s smoothing is lost under Wine.
class CircleSprite {
  public:
    // The sprite is width x height device pixels; the circle's centre and
    // radius are in device pixels from the sprite's top-left corner.
    CircleSprite(int width, int height, double centreX, double centreY, double radius,
                 COLORREF colour);

    void draw(HDC target, int left, int top) const;

  private:
    MemoryBitmap bitmap_;
};
