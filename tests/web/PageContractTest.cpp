#include "PageContract.h"

#include <gtest/gtest.h>

namespace {

// The physical key that presses a button on every layout, as
// KeyboardEvent.code names it: a letter's or a digit's key, none for a key
// that types something else on other layouts. The caption as shown and the
// key's place in it are the core's (panel/Captions.h).
TEST(PageContractTest, AnAccessKeyIsPressedByItsPhysicalKey) {
    const struct {
        const char* caption;
        const char* key;
        const char* code;
    } cases[] = {
        {"&Start", "S", "KeyS"}, {"S&top", "T", "KeyT"}, {"Take &2", "2", "Digit2"},
        {"&#", "#", ""},         {"Plain", "", ""},
    };
    for (const auto& c : cases) {
        const pageContract::ButtonKeys keys = pageContract::buttonKeys(c.caption);
        EXPECT_EQ(keys.key, c.key) << c.caption;
        EXPECT_EQ(keys.code, c.code) << c.caption;
    }
}

} // namespace
