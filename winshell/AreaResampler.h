#pragma once

#include <cstdint>
#include <vector>

// Resizes a picture so that each new pixel is the average of the area of the
// old picture it covers, each old pixel weighted by its overlap. Reducing
// keeps every old pixel's share; enlarging by a whole factor makes each old
// pixel a square of equal ones, with no blur.
class AreaResampler {
  public:
    // Pixels of three 8-bit channels, top-down rows, no padding.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> samples;

        friend bool operator==(const Picture&, const Picture&) = default;
    };

    static Picture resample(const Picture& source, int width, int height);

  private:
    // Along one axis: the first source pixel an output pixel covers, and the
    // weights of it and those after it.
    struct Span {
        int first = 0;
        std::vector<double> weights;
    };

    static std::vector<Span> spans(int source, int target);
};
