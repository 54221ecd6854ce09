#include "DirtyBoxes.h"

#include "Layout.h"

#include <algorithm>

namespace panel {

Rect BoxList::bounds() const {
    if (empty()) {
        return {};
    }
    int left = boxes_[0].left;
    int top = boxes_[0].top;
    int right = boxes_[0].right();
    int bottom = boxes_[0].bottom();
    for (const Rect& b : *this) {
        left = std::min(left, b.left);
        top = std::min(top, b.top);
        right = std::max(right, b.right());
        bottom = std::max(bottom, b.bottom());
    }
    return {left, top, right - left, bottom - top};
}

BoxList dirtyBoxes(const Changes& changes) {
    BoxList boxes;
    changes.forEach([&boxes](ElementId id) {
        if (entry(id).kind == Kind::Shape) {
            boxes.add(pixelBox(id));
        }
    });
    return boxes;
}

} // namespace panel
