#include "panel/Captions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace panel;

// The key a caption marks, the caption as shown, and where the key stands in
// what is shown: the place counts after "&&" became "&".
TEST(Captions, ACaptionMarksItsAccessKey) {
    const struct {
        std::string_view caption;
        char key;
        std::string shown;
        int keyAt;
    } cases[] = {
        {"&Start", 'S', "Start", 0},     {"S&top", 'T', "Stop", 1},
        {"&9 lives", '9', "9 lives", 0}, {"Fish && &Chips", 'C', "Fish & Chips", 7},
        {"R&&&D", 'D', "R&D", 2},        {"No key", 0, "No key", -1},
        {"Last&", 0, "Last&", -1},       {"&&", 0, "&", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(accessKey(c.caption), c.key) << c.caption;
        EXPECT_EQ(shownCaption(c.caption), c.shown) << c.caption;
        EXPECT_EQ(accessKeyPosition(c.caption), c.keyAt) << c.caption;
    }
}

} // namespace
