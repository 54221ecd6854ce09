#pragma once

#include <cstdint>
#include <span>

namespace panel {

// A picture compiled into the program as ready pixels, made at build time
// from a committed PNG by tools/bake_pictures.py, so that showing it decodes
// nothing and every front end draws the same pixels: one 0xAARRGGBB word per
// pixel, rows from the top, no padding, alpha straight (0xFF throughout a
// picture without alpha).
struct CompiledPicture {
    // What sets it apart from the others of its set: the photograph's scale,
    // the icon's size.
    int variant = 0;
    int width = 0;
    int height = 0;
    bool opaque = true;
    const std::uint32_t* words = nullptr;
};

// The photograph at each density there is in assets/, ascending by scale
// (`variant`): the same scene at whole multiples of its natural size. Made
// by the photograph library's build (panel/CMakeLists.txt).
std::span<const CompiledPicture> compiledPhotographs();

} // namespace panel
