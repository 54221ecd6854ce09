#pragma once

// Deterministic randomness. The sensor noise draws from std::mt19937, whose
// raw output the C++ standard fixes exactly; the mapping to uniform and
// bell-shaped values is our own, so the same seed gives the same picture with
// any standard library. Surface grain uses a hash of the lattice point
// instead, so that it does not depend on the order of evaluation.

#include <cstdint>
#include <random>

namespace assetgen {

class SensorNoise {
  public:
    explicit SensorNoise(std::uint32_t seed) : engine_(seed) {}

    // Uniform in (0, 1).
    double uniform() { return (static_cast<double>(engine_()) + 0.5) / 4294967296.0; }

    // Zero mean, unit variance, bell-shaped: the sum of four uniforms.
    double bell() {
        const double sum = uniform() + uniform() + uniform() + uniform();
        return (sum - 2.0) * 1.7320508075688772; // variance of the sum is 1/3
    }

  private:
    std::mt19937 engine_;
};

inline std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed ^ 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Smooth value noise in [-1, 1] with features about one lattice cell wide.
inline float valueNoise(float x, float y, std::uint32_t seed) {
    const float fx = x - static_cast<float>(static_cast<std::int32_t>(x < 0 ? x - 1 : x));
    const float fy = y - static_cast<float>(static_cast<std::int32_t>(y < 0 ? y - 1 : y));
    const auto ix = static_cast<std::int32_t>(x - fx);
    const auto iy = static_cast<std::int32_t>(y - fy);
    const auto at = [seed](std::int32_t i, std::int32_t j) {
        return static_cast<float>(hash(i, j, seed) >> 8) / 8388608.0f - 1.0f;
    };
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

} // namespace assetgen
