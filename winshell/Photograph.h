#pragma once

#include "MemoryBitmap.h"
#include "panel/PictureReduction.h"

#include <windows.h>

// The instrument's photograph, compiled in at one or more pixel densities,
// made ready at the size the window draws it: the variant of the scale drawn
// pixel for pixel, or between them the next larger one reduced as the other
// front end reduces it (panel::reducePicture).
class Photograph {
  public:
    // Makes the picture for a window drawn at scale (1 at 96 DPI).
    void prepare(double scale);
    // Copies the prepared picture to the target with its top-left at x, y.
    void draw(HDC target, int x, int y) const;

    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }

  private:
    // A bitmap resource's pixels.
    static panel::Pixels load(int resourceId);

    MemoryBitmap bitmap_;
};
