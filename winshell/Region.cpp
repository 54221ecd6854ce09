/*
 * Builds one GDI region as the union of the boxes added.
 */
#include "Region.h"

#include <stdexcept>

// Empty but real, because CombineRgn needs an existing region as its destination.
Region::Region() : region_(CreateRectRgn(0, 0, 0, 0)) {
    if (!region_) {
        throw std::runtime_error("cannot make a drawing region");
    }
}

void Region::add(const RECT& box) {
    const RegionHandle part(CreateRectRgnIndirect(&box));
    if (!part || CombineRgn(region_.get(), region_.get(), part.get(), RGN_OR) == ERROR) {
        throw std::runtime_error("cannot make a drawing region");
    }
}
