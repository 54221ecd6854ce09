#pragma once

// Small 2-D helpers and signed distance functions. A distance is negative
// inside a shape, zero on its outline and positive outside; all lengths are in
// picture pixels.

#include <algorithm>
#include <cmath>

namespace assetgen {

struct Vec2 {
    float x = 0;
    float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float length(Vec2 a) {
    return std::sqrt(dot(a, a));
}

// An axis-aligned box: left, top, width, height.
struct Box {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    float right() const { return left + width; }
    float bottom() const { return top + height; }
    Vec2 centre() const { return {left + width / 2, top + height / 2}; }
    Vec2 half() const { return {width / 2, height / 2}; }
    Box grown(float by) const { return {left - by, top - by, width + 2 * by, height + 2 * by}; }
    bool contains(Vec2 p) const {
        return p.x >= left && p.x < right() && p.y >= top && p.y < bottom();
    }
};

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

inline float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

inline float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// A box with corners rounded by radius (at most half its shorter side).
inline float sdRoundBox(Vec2 p, const Box& box, float radius) {
    const Vec2 c = box.centre();
    const Vec2 h = box.half();
    radius = std::min({radius, h.x, h.y});
    const float qx = std::fabs(p.x - c.x) - h.x + radius;
    const float qy = std::fabs(p.y - c.y) - h.y + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

inline float sdCircle(Vec2 p, Vec2 centre, float radius) {
    return length(p - centre) - radius;
}

// A stroke of the given half thickness from a to b with round caps.
inline float sdSegment(Vec2 p, Vec2 a, Vec2 b, float halfThickness) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float t = clamp01(dot(pa, ba) / dot(ba, ba));
    return length(pa - ba * t) - halfThickness;
}

// How much of a sample lies inside a shape at distance d, softened over a
// quarter pixel so that the supersampled picture has no stair steps.
inline float coverage(float d) {
    return clamp01(0.5f - d * 4.0f);
}

} // namespace assetgen
