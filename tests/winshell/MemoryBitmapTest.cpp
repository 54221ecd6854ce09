#include "MemoryBitmap.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

void expectNothing(const MemoryBitmap& bitmap) {
    EXPECT_TRUE(bitmap.empty());
    EXPECT_EQ(bitmap.width(), 0);
    EXPECT_EQ(bitmap.height(), 0);
    EXPECT_EQ(bitmap.dc(), nullptr);
    EXPECT_EQ(bitmap.pixels(), nullptr);
}

// A bitmap handed on, by construction or by assignment, leaves nothing
// behind: the one it came from is empty and of no size, the one it went to
// has its size, surface and pixels.
TEST(MemoryBitmap, HandedOnLeavesAnEmptyBitmapBehind) {
    MemoryBitmap first(5, 3);
    const HDC dc = first.dc();
    std::uint32_t* const pixels = first.pixels();
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(pixels, nullptr);

    MemoryBitmap second(std::move(first));
    expectNothing(first);
    EXPECT_EQ(second.width(), 5);
    EXPECT_EQ(second.height(), 3);
    EXPECT_EQ(second.dc(), dc);
    EXPECT_EQ(second.pixels(), pixels);

    MemoryBitmap third(2, 2);
    third = std::move(second);
    expectNothing(second);
    EXPECT_EQ(third.width(), 5);
    EXPECT_EQ(third.height(), 3);
    EXPECT_EQ(third.dc(), dc);
    EXPECT_EQ(third.pixels(), pixels);
}

} // namespace
