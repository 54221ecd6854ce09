#include "Camera.h"

#include "Geometry.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Light brighter than the sensor can hold spills into the other channels, so
// that the cores of lit segments turn paler, as they do in photographs.
Rgb saturate(Rgb c) {
    const float peak = std::max({c.r, c.g, c.b});
    if (peak <= 1.2f) {
        return c;
    }
    const float spill = (peak - 1.2f) * 0.3f;
    return {c.r + spill, c.g + spill, c.b + spill};
}

// Bilinear read between pixel centres.
float sampleChannel(const Grid<Rgb>& g, float x, float y, float Rgb::*channel) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<int>(fx);
    const auto iy = static_cast<int>(fy);
    const float tx = x - fx;
    const float ty = y - fy;
    const float top = mix(g.clamped(ix, iy).*channel, g.clamped(ix + 1, iy).*channel, tx);
    const float bottom =
        mix(g.clamped(ix, iy + 1).*channel, g.clamped(ix + 1, iy + 1).*channel, tx);
    return mix(top, bottom, ty);
}

} // namespace

QImage develop(const Grid<Rgb>& lit, const Grid<Rgb>& light, const Grid<Rgb>& steady,
               const Grid<float>& shown, float scale) {
    const int w = lit.width();
    const int h = lit.height();
    // The glow is the scene's own light scattered over a few picture pixels;
    // the lens's softening and the sensor's noise are a pixel or so of the
    // camera that takes the picture, so a larger picture shows the scene
    // sharper and its grain finer.
    const Grid<Rgb> nearGlow = gaussianBlur(light, 0.8f * scale);
    const Grid<Rgb> wideGlow = gaussianBlur(light, 2.5f * scale);
    Grid<Rgb> exposed(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            exposed.at(x, y) = saturate(lit.at(x, y) + light.at(x, y) + nearGlow.at(x, y) * 0.25f +
                                        wideGlow.at(x, y) * 0.06f);
        }
    }
    // The lens softens the reflected light and the displays' light alike; the
    // two are kept apart so that the displays' share can be held to `shown`.
    const Grid<Rgb> soft = gaussianBlur(exposed, 0.6f);
    const Grid<Rgb> softLit = gaussianBlur(lit, 0.6f);
    Grid<Rgb> lensLit(w, h);
    Grid<Rgb> lensLight(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            lensLit.at(x, y) = mix(lit.at(x, y), softLit.at(x, y), 0.5f);
            lensLight.at(x, y) = mix(exposed.at(x, y), soft.at(x, y), 0.5f) - lensLit.at(x, y);
        }
    }
    const auto channelAt = [&](float x, float y, float Rgb::*channel, float keep) {
        return sampleChannel(lensLit, x, y, channel) +
               keep * sampleChannel(lensLight, x, y, channel);
    };

    const float cx = (static_cast<float>(w) - 1) / 2;
    const float cy = (static_cast<float>(h) - 1) / 2;
    const float fringe = 0.0015f; // red lands a little outward, blue inward
    SensorNoise noise(20240611u);
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const float ox = static_cast<float>(x) - cx;
            const float oy = static_cast<float>(y) - cy;
            const float dx = ox / (static_cast<float>(w) / 2);
            const float dy = oy / (static_cast<float>(h) / 2);
            const float vignette = 1 - 0.16f * (dx * dx + dy * dy) / 2;
            // Steady light keeps its sharp edges: neither blurred nor fringed.
            const Rgb& sharp = steady.at(x, y);
            const float keep = shown.at(x, y);
            const float channel[3] = {
                channelAt(cx + ox * (1 - fringe), cy + oy * (1 - fringe), &Rgb::r, keep) + sharp.r,
                lensLit.at(x, y).g + keep * lensLight.at(x, y).g + sharp.g,
                channelAt(cx + ox * (1 + fringe), cy + oy * (1 + fringe), &Rgb::b, keep) + sharp.b,
            };
            // Noise shows most in the shadows, in brightness and a little in colour.
            const float level = toSrgb(channel[1] * vignette);
            const float strength = 2.2f + 1.6f * (1 - std::min(level, 255.0f) / 255);
            const float grain = static_cast<float>(noise.bell()) * strength;
            for (int k = 0; k < 3; ++k) {
                const float v = toSrgb(channel[k] * vignette) + grain +
                                static_cast<float>(noise.bell()) * strength * 0.5f;
                line[3 * x + k] =
                    static_cast<uchar>(std::clamp(std::floor(v + 0.5f), 0.0f, 255.0f));
            }
        }
    }
    return image;
}

} // namespace assetgen
