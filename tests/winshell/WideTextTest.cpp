// The element table's UTF-8 captions as the wide Win32 functions take them:
// widened by character, not byte by byte; and back, as a pipe takes it.
#include "WideText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(WideText, WidensUtf8ByCharacterAndBack) {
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
        EXPECT_EQ(narrow(c.wide), c.utf8);
    }
}

} // namespace
