// The program icon: the Windows icon file with its two palette images, and
// the PNG sizes of the desktop icon theme.

#include "BoxStats.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace {

using assets_test::assetPath;

// One image of an icon file as its directory entry and bitmap describe it.
struct IconImage {
    int width = 0; // from the directory entry (0 means 256)
    int height = 0;
    int colourCount = 0;           // entries of the palette, 0 for 256 or more
    int bitCount = 0;              // from the directory entry
    int headerBitCount = 0;        // from the bitmap's own header
    int transparentPixels = 0;     // bits set in the AND mask
    std::vector<bool> transparent; // row 0 at the top
};

std::uint32_t le(const QByteArray& d, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(d[at + i]);
    }
    return v;
}

// Reads the icon directory (a 6-byte header and a 16-byte entry per image)
// and each image's BITMAPINFOHEADER and AND mask. Nothing on failure.
std::optional<std::vector<IconImage>> readIconFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray d = file.readAll();
    if (d.size() < 6 || le(d, 0, 2) != 0 || le(d, 2, 2) != 1) {
        return std::nullopt;
    }
    const int count = static_cast<int>(le(d, 4, 2));
    std::vector<IconImage> images;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * i;
        if (d.size() < entry + 16) {
            return std::nullopt;
        }
        IconImage img;
        img.width = static_cast<unsigned char>(d[entry]);
        img.height = static_cast<unsigned char>(d[entry + 1]);
        img.colourCount = static_cast<unsigned char>(d[entry + 2]);
        img.bitCount = static_cast<int>(le(d, entry + 6, 2));
        const qsizetype size = le(d, entry + 8, 4);
        const qsizetype offset = le(d, entry + 12, 4);
        if (offset + size > d.size() || size < 40 || le(d, offset, 4) != 40) {
            return std::nullopt; // not a bitmap (a PNG image would start otherwise)
        }
        const int w = static_cast<int>(le(d, offset + 4, 4));
        const int h2 = static_cast<int>(le(d, offset + 8, 4)); // XOR and AND masks
        img.headerBitCount = static_cast<int>(le(d, offset + 14, 2));
        int paletteEntries = static_cast<int>(le(d, offset + 32, 4));
        if (paletteEntries == 0 && img.headerBitCount <= 8) {
            paletteEntries = 1 << img.headerBitCount;
        }
        const int h = h2 / 2;
        const qsizetype xorStride = ((w * img.headerBitCount + 31) / 32) * 4;
        const qsizetype andStride = ((w + 31) / 32) * 4;
        const qsizetype andAt = offset + 40 + 4 * paletteEntries + xorStride * h;
        if (andAt + andStride * h > offset + size) {
            return std::nullopt;
        }
        img.transparent.resize(static_cast<std::size_t>(w * h));
        for (int row = 0; row < h; ++row) { // stored bottom row first
            for (int x = 0; x < w; ++x) {
                const auto bits = static_cast<unsigned char>(d[andAt + andStride * row + x / 8]);
                const bool clear = (bits >> (7 - x % 8)) & 1;
                img.transparent[static_cast<std::size_t>((h - 1 - row) * w + x)] = clear;
                img.transparentPixels += clear ? 1 : 0;
            }
        }
        images.push_back(img);
    }
    return images;
}

TEST(WindowsIcon, HasTwo32PixelImagesIn16And256Colours) {
    const auto images = readIconFile(assetPath(QStringLiteral("ZentaphylFront.ico")));
    ASSERT_TRUE(images.has_value()) << "not a readable icon file";
    ASSERT_EQ(images->size(), 2u);
    std::set<int> depths;
    for (const IconImage& img : *images) {
        EXPECT_EQ(img.width, 32);
        EXPECT_EQ(img.height, 32);
        EXPECT_EQ(img.headerBitCount, img.bitCount);
        EXPECT_EQ(img.colourCount, img.bitCount == 4 ? 16 : 0);
        depths.insert(img.bitCount);
    }
    EXPECT_EQ(depths, (std::set<int>{4, 8}));
}

TEST(WindowsIcon, EachImageHasATransparentSurroundOfAlittleOverHalf) {
    const auto images = readIconFile(assetPath(QStringLiteral("ZentaphylFront.ico")));
    ASSERT_TRUE(images.has_value());
    for (const IconImage& img : *images) {
        SCOPED_TRACE(testing::Message() << img.bitCount << " bits per pixel");
        const double share = img.transparentPixels / 1024.0;
        EXPECT_GE(share, 0.50);
        EXPECT_LE(share, 0.65);
        // The surround: the corners, the top and bottom rows; the middle is the instrument.
        const auto at = [&](int x, int y) {
            return img.transparent[static_cast<std::size_t>(y * 32 + x)];
        };
        for (int x = 0; x < 32; ++x) {
            EXPECT_TRUE(at(x, 0) && at(x, 31)) << "column " << x;
        }
        EXPECT_FALSE(at(16, 16));
        EXPECT_FALSE(at(3, 16));
        EXPECT_FALSE(at(28, 16));
    }
}

class DesktopIcon : public ::testing::TestWithParam<int> {};

TEST_P(DesktopIcon, IsASquareRgbaMiniatureWithATransparentSurround) {
    const int size = GetParam();
    const QImage icon(assetPath(QStringLiteral("icons/zentaphylfront-%1.png").arg(size)));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(size, size));
    ASSERT_TRUE(icon.hasAlphaChannel());
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    int clear = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            clear += qAlpha(argb.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    const double share = static_cast<double>(clear) / (size * size);
    EXPECT_GE(share, 0.50);
    EXPECT_LE(share, 0.65);
    EXPECT_EQ(qAlpha(argb.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(argb.pixel(size - 1, size - 1)), 0);
    EXPECT_EQ(qAlpha(argb.pixel(size / 2, size / 2)), 255);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIcon, ::testing::Values(16, 32, 48, 64, 128, 256));

} // namespace
