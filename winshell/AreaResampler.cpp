/*
 * Resizes in two passes, since the area weights of rows and columns are independent. spans() works
 * out, for one axis, which source pixels each output pixel covers and by what share; resample()
 * applies the horizontal list to every source row, then the vertical list to that intermediate
 * picture.
 */
#include "AreaResampler.h"

#include <cmath>
#include <stdexcept>

std::vector<AreaResampler::Span> AreaResampler::spans(int source, int target) {
    // Output pixel i covers the source interval [i, i + 1) * source / target.
    std::vector<Span> result(static_cast<std::size_t>(target));
    // From 3 pixels to 2 the step is 1.5: output 0 takes pixels 0 and 1 with weights 2/3 and 1/3,
    // output 1 starts at pixel 1 with 1/3 and 2/3.
    const double step = static_cast<double>(source) / target;
    for (int i = 0; i < target; ++i) {
        const double from = i * step;
        const double to = (i + 1) * step;
        Span& s = result[static_cast<std::size_t>(i)];
        s.first = static_cast<int>(std::floor(from));
        // Rounding can push the last interval slightly beyond the source, so p is also held below
        // its size.
        for (int p = s.first; p < to && p < source; ++p) {
            const double overlap = std::fmin(to, p + 1.0) - std::fmax(from, static_cast<double>(p));
            // Dividing by the step makes the weights add up to one, apart from rounding, so a flat
            // colour stays as it is.
            s.weights.push_back(overlap / step);
        }
    }
    return result;
}

AreaResampler::Picture AreaResampler::resample(const Picture& source, int width, int height) {
    // The loops below index the samples unchecked and rely on this test.
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0 ||
        source.samples.size() != static_cast<std::size_t>(source.width) * source.height * 3) {
        throw std::invalid_argument("a picture to resample needs a size and its pixels");
    }
    if (source.width == width && source.height == height) {
        return source;
    }
    const std::size_t sourceWidth = static_cast<std::size_t>(source.width);
    const std::size_t targetWidth = static_cast<std::size_t>(width);
    const std::vector<Span> across = spans(source.width, width);
    const std::vector<Span> down = spans(source.height, height);
    // Across first, kept in floating point, then down.
    std::vector<double> wide(targetWidth * static_cast<std::size_t>(source.height) * 3);
    for (std::size_t y = 0; y < static_cast<std::size_t>(source.height); ++y) {
        for (std::size_t x = 0; x < targetWidth; ++x) {
            const Span& s = across[x];
            for (std::size_t c = 0; c < 3; ++c) {
                double sum = 0;
                for (std::size_t k = 0; k < s.weights.size(); ++k) {
                    sum += s.weights[k] * source.samples[(y * sourceWidth + s.first + k) * 3 + c];
                }
                wide[(y * targetWidth + x) * 3 + c] = sum;
            }
        }
    }
    Picture result{width, height, std::vector<std::uint8_t>(targetWidth * height * 3)};
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const Span& s = down[y];
        for (std::size_t x = 0; x < targetWidth; ++x) {
            for (std::size_t c = 0; c < 3; ++c) {
                double sum = 0;
                for (std::size_t k = 0; k < s.weights.size(); ++k) {
                    // Here k steps through rows of the intermediate picture, which are already of
                    // the target width.
                    sum += s.weights[k] * wide[((s.first + k) * targetWidth + x) * 3 + c];
                }
                // Rounded only once, here: 30 and 90 weighted 2/3 and 1/3 give 50. The clamp keeps
                // the narrowing to 8 bits from wrapping.
                const long v = std::lround(sum);
                result.samples[(y * targetWidth + x) * 3 + c] =
                    static_cast<std::uint8_t>(v < 0     ? 0
                                              : v > 255 ? 255
                                                        : v);
            }
        }
    }
    return result;
}
