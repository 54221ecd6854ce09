#include "Layout.h"

#include <algorithm>

namespace assetgen {

namespace {

Box toBox(const panel::Rect& r) {
    return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.width),
            static_cast<float>(r.height)};
}

// The members of a row, ordered by their place from left to right.
std::array<Box, 8> rowLeftToRight(const panel::ElementArray& row) {
    std::array<Box, 8> boxes;
    for (int i = 1; i <= 8; ++i) {
        boxes[static_cast<std::size_t>(i - 1)] = pictureBox(row(i));
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const Box& a, const Box& b) { return a.left < b.left; });
    return boxes;
}

PhotoLayout makeLayout() {
    using namespace panel::names;
    PhotoLayout l;
    l.bar1 = pictureBox(Bar1);
    l.bar2 = pictureBox(Bar2);
    l.block1 = pictureBox(Block1);
    l.block2 = pictureBox(Block2);
    l.lamp1 = pictureBox(L1);
    l.lamp2 = pictureBox(L2);
    l.pill1 = pictureBox(LED1);
    l.pill2 = pictureBox(LED2);
    l.segmentLamps = rowLeftToRight(MidLED);
    l.stripPlaces = rowLeftToRight(GndLED);

    // The casing fills the frame; its lower edge rolls away just below it.
    l.casing = {3, 1, 234, 104};

    // The display panel frames every display with a margin.
    const float panelLeft = std::min(l.bar1.left, l.bar2.left) - 10;
    const float panelRight = std::max(l.block1.right(), l.block2.right()) + 10;
    const float panelTop = std::min(l.lamp1.top, l.bar1.top) - 6;
    const float panelBottom = std::max(l.bar2.bottom(), l.block2.bottom()) + 5;
    l.panel = {panelLeft, panelTop, panelRight - panelLeft, panelBottom - panelTop};

    // The strip runs a little beyond the outermost places of the bottom row.
    const Box& first = l.stripPlaces.front();
    const Box& last = l.stripPlaces.back();
    l.strip = {first.left - 6, first.top - 1, last.right() + 6 - (first.left - 6),
               first.height + 0.5f};
    return l;
}

} // namespace

Box pictureBox(panel::ElementId id) {
    const Box picture = toBox(panel::toPixels(panel::entry(panel::names::Image3).box));
    Box b = toBox(panel::toPixels(panel::entry(id).box));
    b.left -= picture.left;
    b.top -= picture.top;
    return b;
}

const PhotoLayout& photoLayout() {
    static const PhotoLayout layout = makeLayout();
    return layout;
}

} // namespace assetgen
