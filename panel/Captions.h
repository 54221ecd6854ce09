#pragma once

// The push buttons' captions: the access key each marks, and the caption as
// the buttons show it.

#include <cstddef>
#include <string>
#include <string_view>

namespace panel {

// A push button's caption marks its access key with "&" ("S&top"; "&&" is
// a plain "&"). The key, upper case, or 0 for none; and the caption as shown.
constexpr char accessKey(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&') {
            const char marked = caption[++i];
            if (marked != '&') {
                return marked >= 'a' && marked <= 'z' ? static_cast<char>(marked - 'a' + 'A')
                                                      : marked;
            }
        }
    }
    return 0;
}
std::string shownCaption(std::string_view caption);
// Where the access key stands in the caption as shown (0 for "&Start", 2 for
// "R&&&D", shown "R&D"), for a front end that underlines it itself; -1 for
// none.
constexpr int accessKeyPosition(std::string_view caption) {
    int shownAt = 0;
    for (std::size_t i = 0; i + 1 < caption.size(); ++i, ++shownAt) {
        if (caption[i] == '&' && caption[++i] != '&') {
            return shownAt;
        }
    }
    return -1;
}

} // namespace panel
