/*
 * Converts between UTF-8 and UTF-16, calling the system twice each way: once to measure, once to
 * fill.
 */
#include "WideText.h"

#include <windows.h>

std::wstring widen(std::string_view utf8) {
    // The system's call treats a length of zero as an error.
    if (utf8.empty()) {
        return {};
    }
    // The explicit length means no terminator is needed or counted: the two bytes of "é" give size
    // 1.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(),
                        size);
    return result;
}

std::string narrow(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}
