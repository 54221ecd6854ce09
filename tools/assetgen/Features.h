#pragma once

// The shapes of the instrument's parts, shared by the height field, the
// materials and the displays.

#include "Geometry.h"
#include "Layout.h"

#include <array>

namespace assetgen::features {

inline constexpr float casingCornerRadius = 30;
inline constexpr float casingRollRadius = 6;
inline constexpr float casingThickness = 6;
inline constexpr float panelDepth = 1.8f;
inline constexpr float stripDepth = 1.6f;

inline constexpr float lampLensRadius = 4.7f;
inline constexpr float lampBezelRadius = 6.2f;
inline constexpr float pillHalfWidth = 5.0f;
inline constexpr float pillHalfLength = 9.5f;
inline constexpr float buttonRadius = 4.8f;
inline constexpr float screwRadius = 3.0f;

// Distance to the casing's outline.
inline float casing(Vec2 p, const PhotoLayout& l) {
    return sdRoundBox(p, l.casing, casingCornerRadius);
}

inline float panel(Vec2 p, const PhotoLayout& l) {
    return sdRoundBox(p, l.panel, 4);
}

inline float strip(Vec2 p, const PhotoLayout& l) {
    return sdRoundBox(p, l.strip, l.strip.height / 2);
}

// A vertical pill-shaped push-button centred on the given box.
inline float pill(Vec2 p, const Box& centreBox) {
    const Vec2 c = centreBox.centre();
    const float reach = pillHalfLength - pillHalfWidth;
    return sdSegment(p, {c.x, c.y - reach}, {c.x, c.y + reach}, pillHalfWidth);
}

// Centre of a round lamp of the bottom row: 1 pixel below the top of its box.
inline Vec2 stripPlaceCentre(const Box& place) {
    return {place.left + place.width / 2, place.top + 1 + place.width / 2};
}

// The six buttons lie under the second to the seventh places of the row.
inline float nearestButton(Vec2 p, const PhotoLayout& l, Vec2* centre = nullptr) {
    float best = 1e9f;
    for (std::size_t i = 1; i + 1 < l.stripPlaces.size(); ++i) {
        const Vec2 c = stripPlaceCentre(l.stripPlaces[i]);
        const float d = sdCircle(p, c, buttonRadius);
        if (d < best) {
            best = d;
            if (centre) {
                *centre = c;
            }
        }
    }
    return best;
}

// The window behind a display: its box and a thin margin.
inline float displayWindow(Vec2 p, const Box& box) {
    return sdRoundBox(p, box.grown(1.0f), 0.8f);
}

// The common window behind the eight segment lamps of the middle row.
inline Box segmentWindow(const PhotoLayout& l) {
    const Box& first = l.segmentLamps.front();
    const Box& last = l.segmentLamps.back();
    return {first.left - 1, first.top - 1, last.right() + 1 - (first.left - 1), first.height + 2};
}

inline std::array<Vec2, 2> screws(const PhotoLayout& l) {
    const float y = l.casing.top + 50;
    return {Vec2{l.casing.left + 14, y}, Vec2{l.casing.right() - 14, y}};
}

} // namespace assetgen::features
