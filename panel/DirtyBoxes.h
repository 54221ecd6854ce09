#pragma once

#include "ElementTable.h"
#include "Panel.h"

#include <array>
#include <cstddef>

namespace panel {

// A short list of pixel boxes with room for one per element, so that working
// out a frame's boxes allocates nothing.
class BoxList {
  public:
    void add(const Rect& box) { boxes_[size_++] = box; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Rect* begin() const { return boxes_.data(); }
    const Rect* end() const { return boxes_.data() + size_; }

  private:
    std::array<Rect, elementCount> boxes_{};
    std::size_t size_ = 0;
};

// The boxes the window must draw again after a change: the box of every shape
// listed, in pixels. A shape is drawn with everything beneath and above it, so
// its whole box is drawn again.
BoxList dirtyBoxes(const Changes& changes);

} // namespace panel
