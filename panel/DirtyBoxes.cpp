/*
 * Turns the changed elements into pixel boxes to repaint, skipping any that aren't shapes.
 */
#include "DirtyBoxes.h"

#include "Layout.h"

namespace panel {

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
