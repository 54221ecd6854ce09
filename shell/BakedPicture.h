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

// The photograph at one of the densities it is compiled in at.
struct BakedPhotograph {
    int scale = 1;
    const BakedPicture* picture = nullptr;
};

namespace assets::baked {

// The photographs are declared in the generated BakedPhotographs.h.

// The icon at 16, 32, 48 and 64 pixels.
extern const BakedPicture icon16;
extern const BakedPicture icon32;
extern const BakedPicture icon48;
extern const BakedPicture icon64;

} // namespace assets::baked
