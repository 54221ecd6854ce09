#include "ScaledPhotograph.h"

#include "CompiledPicture.h"
#include "Layout.h"
#include "PictureReduction.h"

#include <algorithm>
#include <utility>

namespace panel {

std::vector<int> photographScales() {
    std::vector<int> scales;
    for (const CompiledPicture& p : compiledPhotographs()) {
        scales.push_back(p.variant);
    }
    return scales;
}

ScaledPhotograph::ScaledPhotograph(double scale) {
    const int from = pictureScaleFor(scale, photographScales());
    const auto photographs = compiledPhotographs();
    const CompiledPicture& source =
        *std::ranges::find(photographs, from, &CompiledPicture::variant);
    if (from == scale) {
        width_ = source.width;
        height_ = source.height;
        compiled_ = source.words;
        return;
    }
    const std::size_t count = static_cast<std::size_t>(source.width) * source.height;
    Pixels reduced =
        reducePicture({source.width, source.height, {source.words, source.words + count}}, from,
                      pixelBox(names::Image3), scale, rectangleShapeBoxes());
    width_ = reduced.width;
    height_ = reduced.height;
    made_ = std::move(reduced.words);
}

} // namespace panel
