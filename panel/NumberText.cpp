#include "NumberText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

// The C library's conversions, which are correctly rounded, with the decimal
// point of the locale a toolkit may have set (a comma in many) put in for the
// point of our texts and taken out again. Not C++ streams: their locale
// machinery would make the web page's program several times its size.
std::string localePoint() {
    const char* point = std::localeconv()->decimal_point;
    return point != nullptr && *point != '\0' ? point : ".";
}

double readClassic(std::string_view number) {
    std::string text(number);
    if (const std::size_t dot = text.find('.'); dot != std::string::npos) {
        text.replace(dot, 1, localePoint());
    }
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    return errno == ERANGE || !std::isfinite(value) ? 0.0 : value;
}

std::string writeClassic(double value, int precision) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    std::string text(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
    const std::string point = localePoint();
    if (const std::size_t at = text.find(point); point != "." && at != std::string::npos) {
        text.replace(at, point.size(), ".");
    }
    return text;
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
