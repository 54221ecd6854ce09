/*
 * Keeps the cells row by row in one vector. Plain access is for positions known to lie inside; the
 * clamped read repeats the border cells outwards, which lets the blur's kernel overhang the edges.
 */
#pragma once

// A plain two-dimensional array with clamped reads at its borders.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace assetgen {

template <typename T> class Grid {
  public:
    Grid(int width, int height, T fill = T{})
        : width_(width), height_(height),
          cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    int width() const { return width_; }
    int height() const { return height_; }

    T& at(int x, int y) { return cells_[index(x, y)]; }
    const T& at(int x, int y) const { return cells_[index(x, y)]; }
    // Needs at least one cell, since std::clamp requires a low bound not above the high one.
    const T& clamped(int x, int y) const {
        return at(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
    }

  private:
    // Nothing checks the range: in a grid 10 wide, (-1, 1) gives 9, the end of the row before.
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<T> cells_;
};

// A separable Gaussian blur with a kernel of about three sigmas each side.
template <typename T> Grid<T> gaussianBlur(const Grid<T>& in, float sigma) {
    // sigma must be above zero, as the weights divide by its square. A sigma of 6.4 gives radius
    // 20 and 41 weights.
    const int radius = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float w = std::exp(-static_cast<float>(i * i) / (2 * sigma * sigma));
        kernel[static_cast<std::size_t>(i + radius)] = w;
        sum += w;
    }
    // Dividing by the sum makes the weights add up to one, so a flat area keeps its value.
    for (float& w : kernel) {
        w /= sum;
    }
    Grid<T> across(in.width(), in.height());
    for (int y = 0; y < in.height(); ++y) {
        for (int x = 0; x < in.width(); ++x) {
            T acc{};
            for (int i = -radius; i <= radius; ++i) {
                acc = acc + in.clamped(x + i, y) * kernel[static_cast<std::size_t>(i + radius)];
            }
            across.at(x, y) = acc;
        }
    }
    // Writing back into across instead would feed finished cells into the sums of the rows below.
    Grid<T> out(in.width(), in.height());
    for (int y = 0; y < in.height(); ++y) {
        for (int x = 0; x < in.width(); ++x) {
            T acc{};
            for (int i = -radius; i <= radius; ++i) {
                acc = acc + across.clamped(x, y + i) * kernel[static_cast<std::size_t>(i + radius)];
            }
            out.at(x, y) = acc;
        }
    }
    return out;
}

} // namespace assetgen
