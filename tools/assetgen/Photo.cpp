#include "Photo.h"

#include "Camera.h"
#include "Colour.h"
#include "Grid.h"
#include "Layout.h"
#include "PhotoScene.h"

#include <cmath>
#include <optional>

namespace assetgen {

namespace {

// How finely the scene is sampled: `perPixel` samples along each axis per
// picture pixel, that is per logical pixel of the 1x picture, and
// `perDevicePixel` of them per pixel of the picture being drawn.
struct Sampling {
    int scale = 1;
    int perPixel = 4;
    int perDevicePixel = 4;

    float sampleSize() const { return 1.0f / static_cast<float>(perPixel); }
    int width() const { return photoWidth * perPixel; }
    int height() const { return photoHeight * perPixel; }
};

// Four samples per picture pixel at 1x, as the picture always was; at least
// two per device pixel at the larger scales, which the quarter-pixel soft
// edges of the scene's shapes keep free of stair steps.
Sampling samplingFor(int scale) {
    const int perDevicePixel = scale == 1 ? 4 : 2;
    return {scale, scale * perDevicePixel, perDevicePixel};
}

struct Vec3 {
    float x, y, z;
};

Vec3 normalised(Vec3 v) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}
float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A soft light above the instrument and a little in front of it.
const Vec3 toLight = normalised({-0.08f, -0.68f, 0.73f});
const Vec3 halfway = normalised({toLight.x, toLight.y, toLight.z + 1.0f});

Vec2 samplePoint(const Sampling& s, int i, int j) {
    return {(static_cast<float>(i) + 0.5f) * s.sampleSize(),
            (static_cast<float>(j) + 0.5f) * s.sampleSize()};
}

// Stronger towards the top, where the light hangs, and towards the middle.
float lightFalloff(Vec2 p) {
    const float dx = (p.x - photoWidth / 2.0f) / (photoWidth / 2.0f);
    return (1.15f - 0.5f * p.y / photoHeight) * (1 - 0.12f * dx * dx - 0.05f * dx);
}

// The overhead light mirrored in the smooth black panel: a soft band across
// its upper part that fades towards the panel's ends.
float overheadReflection(Vec2 p, Vec3 n, const PhotoLayout& l) {
    const float y = p.y + 25.0f * n.y;
    const float centre = l.panel.top + 9;
    const float band = std::exp(-(y - centre) * (y - centre) / (2 * 7.0f * 7.0f));
    const float ends = smoothstep(l.panel.left, l.panel.left + 45, p.x) *
                       smoothstep(l.panel.right(), l.panel.right() - 45, p.x);
    return 0.05f * band * ends;
}

// The same light as a broad sheen on the satin casing, strongest along its top.
float casingSheen(Vec2 p, Vec3 n) {
    const float y = p.y + 18.0f * n.y;
    const float band = std::exp(-(y - 7) * (y - 7) / (2 * 9.0f * 9.0f));
    const float dx = (p.x - photoWidth / 2.0f) / (photoWidth / 2.0f);
    return 0.03f * band * std::exp(-dx * dx * 1.5f);
}

// How much of the light a higher part of the surface between p and the light
// holds back: 1 is fully lit.
// Looks three and a half pixels towards the light, whatever the sampling.
float shadow(const Sampling& s, const Grid<float>& height, int i, int j) {
    const float slope = toLight.z / -toLight.y; // height gained per pixel towards the light
    const float here = height.at(i, j);
    const int reach = 14 * s.perPixel / 4;
    float blocked = 0;
    for (int k = 1; k <= reach; ++k) {
        const float rise =
            height.clamped(i, j - k) - here - slope * static_cast<float>(k) * s.sampleSize();
        blocked = std::max(blocked, rise);
    }
    return 1 - 0.7f * smoothstep(0.0f, 0.8f, blocked);
}

struct Layers {
    Grid<Rgb> lit;
    Grid<Rgb> light;
    Grid<Rgb> steady;
};

// Shades the scene at every sample, keeping reflected and emitted light apart
// so that only the latter blooms.
Layers shade(const PhotoScene& scene, const PhotoLayout& l, const Sampling& s) {
    const int w = s.width();
    const int h = s.height();
    const float sampleSize = s.sampleSize();
    Grid<float> height(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            height.at(i, j) = scene.height(samplePoint(s, i, j));
        }
    }
    // Crevices and the foot of walls see less of the room's light.
    const Grid<float> surroundings = gaussianBlur(height, 1.6f * static_cast<float>(s.perPixel));

    Layers out{Grid<Rgb>(w, h), Grid<Rgb>(w, h), Grid<Rgb>(w, h)};
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const Vec2 p = samplePoint(s, i, j);
            const float dhdx =
                (height.clamped(i + 1, j) - height.clamped(i - 1, j)) / (2 * sampleSize);
            const float dhdy =
                (height.clamped(i, j + 1) - height.clamped(i, j - 1)) / (2 * sampleSize);
            const Vec3 n = normalised({-dhdx, -dhdy, 1.0f});
            const Material m = scene.material(p);

            const float cavity = std::max(0.0f, surroundings.at(i, j) - height.at(i, j));
            const float ambient = 0.3f * (1 - std::min(0.65f, 0.3f * cavity));
            const float direct = 0.92f * std::max(0.0f, dot(n, toLight)) * shadow(s, height, i, j);
            const float fall = lightFalloff(p);
            const float highlight =
                m.specular * std::pow(std::max(0.0f, dot(n, halfway)), m.shininess) * fall;
            // A warm lamp above, cooler light from the room around.
            Rgb c = m.albedo * (Rgb{0.95f, 0.97f, 1.03f} * (ambient * fall) +
                                Rgb{1.03f, 1.0f, 0.94f} * (direct * fall));
            const float mirrored =
                m.gloss > 0 ? m.gloss * overheadReflection(p, n, l) : m.sheen * casingSheen(p, n);
            c += Rgb{1, 1, 0.97f} * (highlight + mirrored);
            out.lit.at(i, j) = c;
            out.steady.at(i, j) = scene.steadyLight(p);
            out.light.at(i, j) = scene.emission(p);
        }
    }
    return out;
}

// One value per device pixel: the mean of its samples.
Grid<Rgb> downsample(const Grid<Rgb>& in, const Sampling& s) {
    const int n = s.perDevicePixel;
    Grid<Rgb> out(photoWidth * s.scale, photoHeight * s.scale);
    const float weight = 1.0f / static_cast<float>(n * n);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            Rgb acc;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    acc += in.at(x * n + i, y * n + j);
                }
            }
            out.at(x, y) = acc * weight;
        }
    }
    return out;
}

// Where the displays' light may show: inside the boxes of their masks, and
// for the round lamps only inside their circles. A device pixel counts as
// inside when its centre is.
Grid<float> displayWindows(const PhotoLayout& l, int scale) {
    Grid<float> shown(photoWidth * scale, photoHeight * scale);
    const auto f = static_cast<float>(scale);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const Vec2 p{(static_cast<float>(x) + 0.5f) / f, (static_cast<float>(y) + 0.5f) / f};
            bool in = false;
            for (const Box& b : {l.bar1, l.bar2, l.block1, l.block2}) {
                in = in || b.contains(p);
            }
            for (const Box& b : {l.lamp1, l.lamp2}) {
                in = in || length(p - b.centre()) < b.width / 2;
            }
            shown.at(x, y) = in ? 1.0f : 0.0f;
        }
    }
    return shown;
}

} // namespace

std::vector<QImage> renderInstrumentPhotos() {
    const PhotoLayout& layout = photoLayout();
    const PhotoScene scene(layout);
    std::vector<QImage> photos;
    std::optional<Layers> layers;
    int shadedPerPixel = 0;
    for (const int scale : photoScales) {
        const Sampling s = samplingFor(scale);
        // 1x and 2x sample the scene alike: shaded once for both.
        if (!layers || shadedPerPixel != s.perPixel) {
            layers = shade(scene, layout, s);
            shadedPerPixel = s.perPixel;
        }
        photos.push_back(develop(downsample(layers->lit, s), downsample(layers->light, s),
                                 downsample(layers->steady, s), displayWindows(layout, scale),
                                 static_cast<float>(scale)));
    }
    return photos;
}

} // namespace assetgen
