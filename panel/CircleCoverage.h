#pragma once

namespace panel {

// How much of one pixel a circle covers, for the front ends that smooth
// their circles themselves (GDI draws no smooth circles, and the page paints
// its canvas's pixels): the share of a grid of samples in the pixel that lie
// inside the circle, from 0 to 1. x, y is the pixel's top-left corner; the
// centre and the radius are in the same pixels.
double circleCoverage(int x, int y, double centreX, double centreY, double radius);

// Samples per pixel along each axis: 16 x 16 gives 257 levels of coverage,
// more than an 8-bit alpha can show.
inline constexpr int circleCoverageSamples = 16;

} // namespace panel
