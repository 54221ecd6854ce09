/*
 * Reuses one bitmap between calls, replacing it when either side is too small.
 */
#include "BackBuffer.h"

HDC BackBuffer::prepare(int width, int height) {
    if (bitmap_.empty() || width > bitmap_.width() || height > bitmap_.height()) {
        bitmap_ = MemoryBitmap(width, height);
    }
    return bitmap_.dc();
}
