// The element table's UTF-8 captions as the wide Win32 functions take them:
// widened by character, not byte by byte.
#include "WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(WideText, WidensUtf8ByCharacter) {
    const struct {
        std::string_view utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"S&top", L"S&top"},
        // Two and three bytes of UTF-8 become one UTF-16 unit each.
        {"Gr\u00F6\u00DFe", L"Gr\u00F6\u00DFe"},
        {"\u20AC 5", L"\u20AC 5"},
        // Beyond the first plane: a surrogate pair.
        {"\U0001D11E", L"\xD834\xDD1E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.utf8));
        EXPECT_EQ(widen(c.utf8), c.wide);
    }
}

} // namespace
