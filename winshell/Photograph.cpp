/*
 * Does the scaling ahead of time in prepare(), so that draw() is a plain copy without stretching.
 * prepare() has to run before the first draw() and again whenever the scale changes.
 */
#include "Photograph.h"

#include "panel/ScaledPhotograph.h"

#include <algorithm>
#include <cstddef>

void Photograph::prepare(double scale) {
    const panel::ScaledPhotograph photograph(scale);
    bitmap_ = MemoryBitmap(photograph.width(), photograph.height());
    // The bitmap's words are 0xAARRGGBB as well; BitBlt reads no alpha.
    std::copy_n(photograph.words(),
                static_cast<std::size_t>(photograph.width()) * photograph.height(),
                bitmap_.pixels());
    GdiFlush();
}

void Photograph::draw(HDC target, int x, int y) const {
    BitBlt(target, x, y, bitmap_.width(), bitmap_.height(), bitmap_.dc(), 0, 0, SRCCOPY);
}
