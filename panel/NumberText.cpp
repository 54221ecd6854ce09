#include "NumberText.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <locale>
#include <sstream>

namespace panel {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the leading run of digits from `at`.
std::size_t digitsFrom(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
    }
    return end - at;
}

// Stream conversions in the classic locale: correctly rounded in every
// standard library, and deaf to the decimal comma of a user's locale.
double readClassic(std::string_view number) {
    std::istringstream in{std::string(number)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    return in.fail() || !std::isfinite(value) ? 0.0 : value;
}

std::string writeClassic(double value, int precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(precision) << value;
    return out.str();
}

} // namespace

double leadingNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        ++at;
    }
    const std::size_t whole = digitsFrom(text, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = digitsFrom(text, at + 1);
        if (whole + fraction > 0) {
            at += 1 + fraction;
        }
    }
    if (whole + fraction == 0) {
        return 0;
    }
    // An exponent counts only with at least one digit ("2e" reads as 2).
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (const std::size_t digits = digitsFrom(text, exponent); digits > 0) {
            at = exponent + digits;
        }
    }
    return readClassic(text.substr(0, at));
}

std::string numberText(double value) {
    constexpr double wholeLimit = 9007199254740992.0; // 2^53
    if (value == std::trunc(value) && std::fabs(value) <= wholeLimit) {
        // -0 is written "0", as a step counter never shows a sign for none.
        return std::to_string(static_cast<std::int64_t>(value));
    }
    for (int precision = 1; precision < 17; ++precision) {
        std::string text = writeClassic(value, precision);
        if (readClassic(text) == value) {
            return text;
        }
    }
    return writeClassic(value, 17);
}

} // namespace panel
