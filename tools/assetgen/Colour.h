#pragma once

// Linear-light RGB as the renderer works in it, with the conversion to the
// 8-bit sRGB values that the files store.

#include <algorithm>
#include <cmath>

namespace assetgen {

struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator-(Rgb a, Rgb b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Rgb operator*(Rgb a, float s) {
    return {a.r * s, a.g * s, a.b * s};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb& operator+=(Rgb& a, Rgb b) {
    return a = a + b;
}
inline Rgb mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}

// From an 8-bit sRGB triple, as a designer picks colours.
inline Rgb fromSrgb(int r, int g, int b) {
    const auto lin = [](int v) {
        const float c = static_cast<float>(v) / 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return {lin(r), lin(g), lin(b)};
}

// To an sRGB value in 0..255 (not rounded, not clamped above).
inline float toSrgb(float linear) {
    const float c = std::max(linear, 0.0f);
    const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return s * 255.0f;
}

} // namespace assetgen
