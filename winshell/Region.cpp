/*
 * Gathers rectangles into one region by union, starting from an empty region because CombineRgn
 * needs an existing destination.
 */
#include "Region.h"

#include <stdexcept>

Region::Region() : region_(CreateRectRgn(0, 0, 0, 0)) {
    if (region_ == nullptr) {
        throw std::runtime_error("cannot make a drawing region");
    }
}

Region::~Region() {
    DeleteObject(region_);
}

void Region::add(const RECT& box) {
    HRGN part = CreateRectRgnIndirect(&box);
    const int combined = part != nullptr ? CombineRgn(region_, region_, part, RGN_OR) : ERROR;
    // The part is freed before any throw, so failure leaks nothing.
    if (part != nullptr) {
        DeleteObject(part);
    }
    if (combined == ERROR) {
        throw std::runtime_error("cannot make a drawing region");
    }
}
