/*
 * Provides the photograph's pixels for one scale, either by pointing at the given words or by
 * making reduced ones. The constructor does all the work, and which of compiled_ and made_ it
 * fills decides what words() returns.
 */
#include "ScaledPhotograph.h"

#include "CompiledPicture.h"
#include "Layout.h"
#include "PictureReduction.h"

#include <algorithm>
#include <utility>

namespace panel {

namespace {

std::vector<int> scalesOf(std::span<const CompiledPicture> photographs) {
    std::vector<int> scales;
    for (const CompiledPicture& p : photographs) {
        scales.push_back(p.variant);
    }
    return scales;
}

} // namespace

std::vector<int> photographScales() {
    return scalesOf(compiledPhotographs());
}

ScaledPhotograph::ScaledPhotograph(double scale) : ScaledPhotograph(scale, compiledPhotographs()) {}

ScaledPhotograph::ScaledPhotograph(double scale, std::span<const CompiledPicture> photographs) {
    // Throws for an empty list, before the search below could dereference its end. The scale comes
    // from this same list, so the search finds it.
    const int from = pictureScaleFor(scale, scalesOf(photographs));
    // std::find_if, not std::ranges::find: libc++ 14 (the web build's) has
    // no ranges algorithms yet.
    const CompiledPicture& source =
        *std::find_if(photographs.begin(), photographs.end(),
                      [from](const CompiledPicture& p) { return p.variant == from; });
    if (from == scale) {
        width_ = source.width;
        height_ = source.height;
        compiled_ = source.words;
        return;
    }
    // Widened before multiplying, so that the product is not computed in int.
    const std::size_t count = static_cast<std::size_t>(source.width) * source.height;
    Pixels reduced =
        reducePicture({source.width, source.height, {source.words, source.words + count}}, from,
                      pixelBox(names::Image3), scale, rectangleShapeBoxes());
    width_ = reduced.width;
    height_ = reduced.height;
    // compiled_ stays null here, which makes words() return these.
    made_ = std::move(reduced.words);
}

} // namespace panel
