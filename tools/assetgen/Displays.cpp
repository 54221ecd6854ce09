#include "Displays.h"

#include "Features.h"
#include "Random.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace assetgen {

namespace f = features;

namespace {

// A lit segment: even light with a brighter core, as a diffused lamp shows.
float segmentGlow(float d, float halfThickness) {
    const float inside = coverage(d);
    const float core = smoothstep(0.0f, halfThickness, -d);
    return inside * (0.85f + 0.45f * core);
}

// No two lamps are quite equally bright: a factor near 1 for each segment.
float unevenness(float display, int segment) {
    const std::uint32_t h = hash(static_cast<std::int32_t>(display), segment, 17);
    return 0.93f + 0.1f * static_cast<float>(h & 1023u) / 1023.0f;
}

// A bar display: `count` upright segments filling the box but for a margin.
float barSegments(Vec2 p, const Box& box, int count) {
    const Box area = box.grown(-0.8f);
    if (!area.grown(0.5f).contains(p)) {
        return 0;
    }
    const float pitch = area.width / static_cast<float>(count);
    const float gap = 0.9f;
    const int i = std::clamp(static_cast<int>((p.x - area.left) / pitch), 0, count - 1);
    const Box seg{area.left + static_cast<float>(i) * pitch + gap / 2, area.top, pitch - gap,
                  area.height};
    const float d = sdRoundBox(p, seg, 0.4f);
    return segmentGlow(d, seg.width / 2) * unevenness(box.left, i);
}

// Seven segments a to g, clockwise from the top, then the middle bar.
enum Segment { A, B, C, D, E, F, G };
constexpr std::array<std::array<bool, 7>, 10> digitSegments{{
    {true, true, true, true, true, true, false},     // 0
    {false, true, true, false, false, false, false}, // 1
    {true, true, false, true, true, false, true},    // 2
    {true, true, true, true, false, false, true},    // 3
    {false, true, true, false, false, true, true},   // 4
    {true, false, true, true, false, true, true},    // 5
    {true, false, true, true, true, true, true},     // 6
    {true, true, true, false, false, false, false},  // 7
    {true, true, true, true, true, true, true},      // 8
    {true, true, true, true, false, true, true},     // 9
}};

// Distance to one segment of a slanted seven-segment character.
struct DigitShape {
    Vec2 centre;
    float halfWidth = 3.7f;
    float halfHeight = 6.1f;
    float halfStroke = 0.72f;

    float segment(Vec2 p, int s) const {
        Vec2 q = p - centre;
        q.x += q.y * 0.12f; // the characters lean to the right
        const float w = halfWidth;
        const float h = halfHeight;
        const float in = 1.2f; // segments stop short of the corners
        switch (s) {
        case A:
            return sdSegment(q, {-w + in, -h}, {w - in, -h}, halfStroke);
        case B:
            return sdSegment(q, {w, -h + in}, {w, -in}, halfStroke);
        case C:
            return sdSegment(q, {w, in}, {w, h - in}, halfStroke);
        case D:
            return sdSegment(q, {-w + in, h}, {w - in, h}, halfStroke);
        case E:
            return sdSegment(q, {-w, in}, {-w, h - in}, halfStroke);
        case F:
            return sdSegment(q, {-w, -h + in}, {-w, -in}, halfStroke);
        default:
            return sdSegment(q, {-w + in, 0}, {w - in, 0}, halfStroke);
        }
    }
};

// The readout's two characters and what they show.
std::array<DigitShape, 2> readoutDigits(const PhotoLayout& l) {
    const Vec2 c = l.block2.centre();
    const float offset = l.block2.width / 2 - 7.6f;
    return {DigitShape{{c.x - offset, c.y}}, DigitShape{{c.x + offset, c.y}}};
}
constexpr std::array<int, 2> readoutValue{2, 5};

float readout(Vec2 p, const PhotoLayout& l, bool lit) {
    if (!l.block2.contains(p)) {
        return 0;
    }
    const auto digits = readoutDigits(l);
    float best = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const auto& on = digitSegments[static_cast<std::size_t>(readoutValue[i])];
        for (int s = A; s <= G; ++s) {
            if (on[static_cast<std::size_t>(s)] != lit) {
                continue;
            }
            const float d = digits[i].segment(p, s);
            best = std::max(best, lit ? segmentGlow(d, digits[i].halfStroke) : coverage(d));
        }
    }
    return best;
}

// A round lamp lit from behind: brightest in the middle of its lens.
float lampLight(Vec2 p, const Box& box) {
    const float r = length(p - box.centre());
    if (r >= f::lampLensRadius + 0.3f) {
        return 0;
    }
    const float t = r / f::lampLensRadius;
    return coverage(r - f::lampLensRadius) * (0.8f + 0.25f * (1 - t * t));
}

// The overhead light mirrored in the lamp's domed lens, above its centre.
float lampGlint(Vec2 p, const Box& box) {
    const Vec2 at = box.centre() + Vec2{-1.2f, -2.0f};
    return 0.35f * smoothstep(0.9f, 0.15f, length(p - at));
}

// The bar across the upper part of the small square window.
float windowBar(Vec2 p, const Box& box) {
    const Box bar{box.left + 2, box.top + 2.5f, box.width - 4, 5.0f};
    return segmentGlow(sdRoundBox(p, bar, 0.5f), bar.height / 2);
}

float segmentLamp(Vec2 p, const Box& box) {
    if (!box.grown(0.5f).contains(p)) {
        return 0;
    }
    // Soft by a quarter pixel, yet wholly inside its box.
    return segmentGlow(sdRoundBox(p, box.grown(-0.125f), 0.3f), box.height / 2) *
           unevenness(box.top, static_cast<int>(box.left));
}

} // namespace

Rgb displayLight(Vec2 p, const PhotoLayout& l) {
    Rgb e;
    e += lights::yellow * barSegments(p, l.bar1, 10);
    e += lights::green * barSegments(p, l.bar2, 20);
    e += lights::orangeYellow * windowBar(p, l.block1);
    e += lights::yellow * readout(p, l, true);
    e += lights::orange * std::max(lampLight(p, l.lamp1), lampLight(p, l.lamp2));
    e += Rgb{0.6f, 0.5f, 0.35f} * std::max(lampGlint(p, l.lamp1), lampGlint(p, l.lamp2));
    return e;
}

Rgb segmentLampLight(Vec2 p, const PhotoLayout& l) {
    Rgb e;
    for (const Box& lamp : l.segmentLamps) {
        e += lights::red * (0.8f * segmentLamp(p, lamp));
    }
    return e;
}

Rgb displayGhost(Vec2 p, const PhotoLayout& l) {
    return Rgb{0.010f, 0.009f, 0.007f} * readout(p, l, false);
}

} // namespace assetgen
