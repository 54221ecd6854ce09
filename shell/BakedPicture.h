#pragma once

#include <cstdint>

// A picture compiled into the program as ready pixels: one 32-bit word per
// pixel, 0xAARRGGBB, rows from the top, alpha premultiplied. Made at build
// time from the committed PNGs by zentaphyl_bake_picture, so that showing it
// decodes nothing.
struct BakedPicture {
    int width = 0;
    int height = 0;
    bool opaque = true;
    const std::uint32_t* pixels = nullptr;
};

namespace assets::baked {

// The photograph at 1x, 2x and 3x.
extern const BakedPicture instrument1x;
extern const BakedPicture instrument2x;
extern const BakedPicture instrument3x;

// The icon at 16, 32, 48 and 64 pixels.
extern const BakedPicture icon16;
extern const BakedPicture icon32;
extern const BakedPicture icon48;
extern const BakedPicture icon64;

} // namespace assets::baked
