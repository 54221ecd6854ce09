#include "PhotoScene.h"

#include "Displays.h"
#include "Features.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace assetgen {

namespace f = features;

namespace {

// A rounded edge: 0 on the outline, rising to 1 over `radius` pixels inward.
float roll(float insideDistance, float radius) {
    const float t = std::min(std::max(insideDistance, 0.0f) / radius, 1.0f);
    return std::sqrt(1 - (1 - t) * (1 - t));
}

// A step down into a recess whose wall is `wall` pixels wide.
float recess(float d, float wall) {
    return smoothstep(-wall / 2, wall / 2, -d);
}

// Now and then a speck of dust that catches the light: a factor on the albedo.
float dust(Vec2 p, float strength) {
    const auto cx = static_cast<std::int32_t>(std::floor(p.x * 0.5f));
    const auto cy = static_cast<std::int32_t>(std::floor(p.y * 0.5f));
    const std::uint32_t h = hash(cx, cy, 31);
    if (h % 1000u >= 7u) {
        return 1;
    }
    const Vec2 at{
        (static_cast<float>(cx) + 0.25f + static_cast<float>((h >> 10) & 255u) / 512.0f) * 2,
        (static_cast<float>(cy) + 0.25f + static_cast<float>((h >> 18) & 255u) / 512.0f) * 2};
    const float radius = 0.3f + static_cast<float>((h >> 26) & 3u) * 0.12f;
    return 1 + (strength - 1) * coverage(length(p - at) - radius);
}

// A thin groove along the outline at distance d.
float groove(float d, float width) {
    return smoothstep(width, 0.0f, std::fabs(d - width / 2));
}

} // namespace

float PhotoScene::casingHeight(Vec2 p) const {
    const float d = f::casing(p, l_);
    if (d >= 0) {
        return 0;
    }
    return f::casingThickness * roll(-d, f::casingRollRadius);
}

float PhotoScene::panelRelief(Vec2 p) const {
    const float d = f::panel(p, l_);
    // A low raised frame round the panel, then the step down to the glass.
    float h = 0.6f * smoothstep(2.8f, 0.9f, d) - f::panelDepth * recess(d, 0.7f);
    if (d < 0) {
        // The two small windows on the right sit in thin frames; the other
        // displays show through the smoked glass of the panel itself.
        const auto frame = [&](const Box& box) {
            const float w = f::displayWindow(p, box);
            return 0.18f * smoothstep(1.6f, 0.9f, w) * smoothstep(-0.5f, 0.2f, w);
        };
        h += std::max(frame(l_.block1), frame(l_.block2));
    }
    return h;
}

float PhotoScene::stripRelief(Vec2 p) const {
    const float d = f::strip(p, l_);
    float h = 0.4f * smoothstep(2.4f, 0.8f, d) - f::stripDepth * recess(d, 0.8f);
    if (d < 1) {
        const float b = f::nearestButton(p, l_);
        h += 1.9f * roll(-b, 2.2f) - 0.45f * groove(b, 0.9f);
    }
    return h;
}

float PhotoScene::controlsRelief(Vec2 p) const {
    float h = 0;
    // The two grey push-buttons, domed, each in a narrow gap of the panel.
    for (const Box& centre : {l_.pill1, l_.pill2}) {
        const float d = f::pill(p, centre);
        h += 2.4f * roll(-d, 3.6f) - 0.5f * groove(d, 1.0f);
    }
    // The two orange lamps in a shared bezel.
    const float r1 = length(p - l_.lamp1.centre());
    const float r2 = length(p - l_.lamp2.centre());
    const float r = std::min(r1, r2);
    h += 0.8f * smoothstep(f::lampBezelRadius + 0.5f, f::lampBezelRadius - 0.6f, r);
    if (r < f::lampLensRadius) {
        const float t = r / f::lampLensRadius;
        h += 0.6f * std::sqrt(1 - t * t) - 0.25f;
    }
    // Screws at both ends of the casing.
    for (const Vec2 c : f::screws(l_)) {
        const float d = sdCircle(p, c, f::screwRadius);
        if (d < 1.0f) {
            h -= 0.7f * groove(d, 0.8f);
            if (d < 0) {
                h += 0.6f * roll(-d, 1.8f);
                // The slot, turned a little differently on each screw.
                const Vec2 dir = c.x < 120 ? Vec2{0.91f, -0.41f} : Vec2{0.57f, 0.82f};
                const Vec2 q = p - c;
                const float across = std::fabs(q.x * dir.y - q.y * dir.x);
                h -= 0.7f * smoothstep(0.55f, 0.3f, across);
            }
        }
    }
    return h;
}

float PhotoScene::height(Vec2 p) const {
    const float base = casingHeight(p);
    if (base <= 0) {
        return 0;
    }
    return base + panelRelief(p) + stripRelief(p) + controlsRelief(p);
}

std::optional<Material> PhotoScene::controlMaterial(Vec2 p) const {
    Material m;
    const float lampDistance =
        std::min(length(p - l_.lamp1.centre()), length(p - l_.lamp2.centre()));
    if (lampDistance < f::lampBezelRadius) {
        const bool lens = lampDistance < f::lampLensRadius;
        m.albedo = lens ? Rgb{0.08f, 0.025f, 0.005f} : Rgb{0.09f, 0.088f, 0.082f};
        m.specular = lens ? 0.12f : 0.45f;
        m.shininess = 40;
        return m;
    }
    for (const Box& centre : {l_.pill1, l_.pill2}) {
        if (f::pill(p, centre) < 0) {
            const float grain = 1 + 0.04f * valueNoise(p.x * 3, p.y * 3, 7);
            m.albedo = fromSrgb(150, 150, 146) * grain;
            m.specular = 0.22f;
            m.shininess = 28;
            return m;
        }
    }
    for (const Vec2 c : f::screws(l_)) {
        if (sdCircle(p, c, f::screwRadius) < 0) {
            m.albedo = fromSrgb(118, 116, 106);
            m.specular = 0.6f;
            m.shininess = 35;
            return m;
        }
    }
    return std::nullopt;
}

Material PhotoScene::panelMaterial(Vec2 p) const {
    Material m;
    const auto inWindow = [&](const Box& box) { return f::displayWindow(p, box) < 0; };
    const bool window = inWindow(l_.bar1) || inWindow(l_.bar2) || inWindow(l_.block1) ||
                        inWindow(l_.block2) || inWindow(f::segmentWindow(l_));
    const bool frame =
        !window && (inWindow(l_.block1.grown(1.6f)) || inWindow(l_.block2.grown(1.6f)));
    if (window) {
        m.albedo = Rgb{0.0035f, 0.0033f, 0.003f} + displayGhost(p, l_);
        m.specular = 0.3f;
        m.shininess = 120;
        m.gloss = 1.0f;
    } else if (frame) {
        m.albedo = {0.014f, 0.014f, 0.013f};
        m.specular = 0.25f;
        m.shininess = 30;
        m.gloss = 0.5f;
    } else {
        const float grain = 1 + 0.15f * valueNoise(p.x * 4, p.y * 4, 11);
        m.albedo = Rgb{0.0065f, 0.0065f, 0.006f} * (grain * dust(p, 4.0f));
        m.specular = 0.2f;
        m.shininess = 160;
        m.gloss = 0.8f;
    }
    return m;
}

Material PhotoScene::stripMaterial(Vec2 p) const {
    Material m;
    if (f::nearestButton(p, l_) < 0) {
        m.albedo = fromSrgb(64, 65, 62) * (1 + 0.05f * valueNoise(p.x * 3, p.y * 3, 5));
        m.specular = 0.18f;
        m.shininess = 22;
    } else {
        m.albedo = Rgb{0.011f, 0.011f, 0.010f} * (1 + 0.12f * valueNoise(p.x * 3, p.y * 3, 3));
        m.specular = 0.08f;
        m.shininess = 12;
    }
    return m;
}

Material PhotoScene::casingMaterial(Vec2 p, float outline) const {
    Material m;
    // A fine grain and a faint mottle in the moulded plastic.
    const float grain = 1 + 0.06f * valueNoise(p.x * 2.3f, p.y * 2.3f, 1) +
                        0.06f * valueNoise(p.x * 0.12f, p.y * 0.2f, 2);
    // Where the rounded edge meets hands and table the finish has worn paler.
    const float wear = smoothstep(-3.5f, -1.0f, outline) *
                       smoothstep(0.35f, 0.75f, valueNoise(p.x * 0.4f, p.y * 0.4f, 23));
    m.albedo = mix(fromSrgb(76, 82, 44), fromSrgb(104, 108, 76), wear) * (grain * dust(p, 1.8f));
    m.specular = 0.1f;
    m.shininess = 10;
    m.sheen = 1;
    return m;
}

Material PhotoScene::material(Vec2 p) const {
    const float outline = f::casing(p, l_);
    if (outline >= 0) {
        // The dark cloth the instrument lies on.
        Material m;
        m.albedo = Rgb{0.011f, 0.011f, 0.012f} * (1 + 0.2f * valueNoise(p.x * 0.5f, p.y * 0.5f, 9));
        return m;
    }
    if (const auto control = controlMaterial(p)) {
        return *control;
    }
    if (f::panel(p, l_) < 0) {
        return panelMaterial(p);
    }
    if (f::strip(p, l_) < 0) {
        return stripMaterial(p);
    }
    return casingMaterial(p, outline);
}

Rgb PhotoScene::steadyLight(Vec2 p) const {
    if (!f::segmentWindow(l_).contains(p)) {
        return {};
    }
    return segmentLampLight(p, l_);
}

Rgb PhotoScene::emission(Vec2 p) const {
    if (!l_.panel.grown(2).contains(p)) {
        return {};
    }
    return displayLight(p, l_);
}

} // namespace assetgen
