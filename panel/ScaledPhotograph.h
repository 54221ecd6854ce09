#pragma once

#include "CompiledPicture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace panel {

// The scales the photograph is compiled in at, ascending (CompiledPicture.h).
std::vector<int> photographScales();

// The instrument's photograph as a window drawn at `scale` device pixels per
// pixel shows it, one pixel per device pixel, at the device box of Image3's
// box: at a scale it is compiled in at, the compiled-in pixels as they are;
// between them the density pictureScaleFor chooses, reduced by
// reducePicture with the rectangle shapes' outlines kept sharp (above them
// all, the largest, enlarged). Every front end draws it from here.
class ScaledPhotograph {
  public:
    explicit ScaledPhotograph(double scale);
    // The same from the photographs given instead of the compiled-in ones:
    // a front end that loads only the density its screen needs passes that
    // one (it lives as long as this object where it is drawn as it is).
    ScaledPhotograph(double scale, std::span<const CompiledPicture> photographs);

    int width() const { return width_; }
    int height() const { return height_; }
    // 0xFFRRGGBB words, rows from the top, no padding: the program's own
    // compiled-in words where no reduction was needed, which live as long as
    // the program; else the made ones, which live as long as this object.
    const std::uint32_t* words() const { return compiled_ != nullptr ? compiled_ : made_.data(); }
    // Whether the words are the compiled-in ones.
    bool compiledIn() const { return compiled_ != nullptr; }

  private:
    int width_ = 0;
    int height_ = 0;
    const std::uint32_t* compiled_ = nullptr;
    std::vector<std::uint32_t> made_;
};

} // namespace panel
