#pragma once

// The instrument's front as a scene: a height field that the light shades, a
// material at every point, and the light that its lit displays give off.

#include "Colour.h"
#include "Geometry.h"
#include "Layout.h"

#include <optional>

namespace assetgen {

struct Material {
    Rgb albedo;
    float specular = 0;  // strength of the highlight of the light above
    float shininess = 1; // how tight that highlight is
    float gloss = 0;     // how much the smooth surface mirrors the overhead light
    float sheen = 0;     // the same for the satin casing, broad and faint
};

class PhotoScene {
  public:
    explicit PhotoScene(const PhotoLayout& layout) : l_(layout) {}

    // Height of the surface above the table, in pixels.
    float height(Vec2 p) const;
    Material material(Vec2 p) const;
    // Light given off by the lit displays at p (linear RGB).
    Rgb emission(Vec2 p) const;
    // Light given off that does not glow beyond its source.
    Rgb steadyLight(Vec2 p) const;

  private:
    float casingHeight(Vec2 p) const;
    float panelRelief(Vec2 p) const;
    float stripRelief(Vec2 p) const;
    float controlsRelief(Vec2 p) const;
    std::optional<Material> controlMaterial(Vec2 p) const; // lamps, push-buttons, screws
    Material panelMaterial(Vec2 p) const;
    Material stripMaterial(Vec2 p) const;
    Material casingMaterial(Vec2 p, float outline) const;

    const PhotoLayout& l_;
};

} // namespace assetgen
