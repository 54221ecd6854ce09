#include "BackBuffer.h"

BackBuffer::~BackBuffer() {
    release();
}

void BackBuffer::release() {
    if (dc_ != nullptr) {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
        dc_ = nullptr;
        bitmap_ = nullptr;
    }
    width_ = 0;
    height_ = 0;
}

HDC BackBuffer::prepare(HDC screen, int width, int height) {
    if (dc_ != nullptr && width <= width_ && height <= height_) {
        return dc_;
    }
    release();
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    previous_ = SelectObject(dc_, bitmap_);
    width_ = width;
    height_ = height;
    return dc_;
}
