/*
 * Estimates the share of a pixel inside a circle, 0 to 1, by counting grid samples.
 */
#include "CircleCoverage.h"

namespace panel {

double circleCoverage(int x, int y, double centreX, double centreY, double radius) {
    constexpr int samples = circleCoverageSamples;
    const double r2 = radius * radius;
    int inside = 0;
    for (int sy = 0; sy < samples; ++sy) {
        // The half step centres each sample in its cell: two samples would fall at 0.25 and 0.75.
        const double dy = y + (sy + 0.5) / samples - centreY;
        for (int sx = 0; sx < samples; ++sx) {
            const double dx = x + (sx + 0.5) / samples - centreX;
            if (dx * dx + dy * dy <= r2) {
                ++inside;
            }
        }
    }
    return static_cast<double>(inside) / (samples * samples);
}

} // namespace panel
