#include "PageContract.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CaptionCase {
    const char* caption;
    const char* shown;
    int keyAt;
    const char* key;
    const char* code;
};

// The page underlines shown[keyAt] and presses the button at the physical
// key `code`: the place counts in the caption as shown, after "&&" became "&".
TEST(PageContractTest, ACaptionGivesWhatThePageShowsAndTheKeyThatClicks) {
    const CaptionCase cases[] = {
        {"&Start", "Start", 0, "S", "KeyS"},     {"S&top", "Stop", 1, "T", "KeyT"},
        {"R&&&D", "R&D", 2, "D", "KeyD"},        {"&&Go", "&Go", -1, "", ""},
        {"Take &2", "Take 2", 5, "2", "Digit2"}, {"&#", "#", 0, "#", ""},
        {"Plain", "Plain", -1, "", ""},          {"End&", "End&", -1, "", ""},
    };
    for (const CaptionCase& c : cases) {
        const pageContract::ButtonKeys keys = pageContract::buttonKeys(c.caption);
        EXPECT_EQ(keys.shown, c.shown) << c.caption;
        EXPECT_EQ(keys.keyAt, c.keyAt) << c.caption;
        EXPECT_EQ(keys.key, c.key) << c.caption;
        EXPECT_EQ(keys.code, c.code) << c.caption;
    }
}

} // namespace
