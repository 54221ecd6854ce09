#pragma once

#include "AreaResampler.h"
#include "MemoryBitmap.h"
#include "PhotographVariant.h"

#include <windows.h>

#include <span>

// The instrument's photograph, compiled in at one or more pixel densities,
// made ready at the size the window draws it: the variant closest above the
// scale (the largest there is when none is), resampled smoothly to the exact
// size when the scale is not one of the variants'.
class Photograph {
  public:
    // Makes the picture width x height device pixels, for a window drawn at
    // scale (1 at 96 DPI).
    void prepare(double scale, int width, int height);
    // Copies the prepared picture to the target with its top-left at x, y.
    void draw(HDC target, int x, int y) const;

    // The variant drawn at a scale: the smallest at or above it, else the
    // largest.
    static const PhotographVariant& variantFor(double scale,
                                               std::span<const PhotographVariant> variants);

    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }

  private:
    // A bitmap resource's pixels, blue, green and red.
    static AreaResampler::Picture load(int resourceId);

    MemoryBitmap bitmap_;
};
