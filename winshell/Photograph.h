#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// The instrument's photograph, compiled in at one or more pixel densities,
// made ready at the size the window draws it: the variant closest above the
// scale (the largest there is when none is), resampled smoothly to the exact
// size when the scale is not one of the variants'.
class Photograph {
  public:
    Photograph() = default;
    ~Photograph();
    Photograph(const Photograph&) = delete;
    Photograph& operator=(const Photograph&) = delete;

    // Makes the picture width x height device pixels, for a window drawn at
    // scale (1 at 96 DPI).
    void prepare(double scale, int width, int height);
    // Copies the prepared picture to the target with its top-left at x, y.
    void draw(HDC target, int x, int y) const;

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> bgr; // top-down rows, 3 bytes a pixel, no padding
    };

    static Pixels load(int resourceId);
    static Pixels resample(const Pixels& source, int width, int height);
    void release();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
