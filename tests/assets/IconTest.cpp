// The program icon: the Windows icon file with its palette and true-colour
// images, and the PNG sizes of the desktop icon theme.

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
    bool png = false;              // stored as a PNG file rather than a bitmap
    int transparentPixels = 0;     // bits set in the AND mask
    std::vector<bool> transparent; // row 0 at the top
    QImage argb;                   // the pixels of a 32-bit or PNG image
};

std::uint32_t le(const QByteArray& d, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(d[at + i]);
    }
    return v;
}

// Reads the icon directory (a 6-byte header and a 16-byte entry per image)
// and each image: a PNG file, or a BITMAPINFOHEADER, its pixels and its AND
// mask. Nothing on failure.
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
        if (offset + size > d.size() || size < 40) {
            return std::nullopt;
        }
        if (d.mid(offset, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) {
            img.png = true;
            img.argb =
                QImage::fromData(d.mid(offset, size), "PNG").convertToFormat(QImage::Format_ARGB32);
            images.push_back(img);
            continue;
        }
        if (le(d, offset, 4) != 40) {
            return std::nullopt;
        }
        const int w = static_cast<int>(le(d, offset + 4, 4));
        const int h2 = static_cast<int>(le(d, offset + 8, 4)); // XOR and AND masks
        img.headerBitCount = static_cast<int>(le(d, offset + 14, 2));
        int paletteEntries = static_cast<int>(le(d, offset + 32, 4));
        if (paletteEntries == 0 && img.headerBitCount <= 8) {
            paletteEntries = 1 << img.headerBitCount;
        }
        const int h = h2 / 2;
        const qsizetype xorAt = offset + 40 + 4 * paletteEntries;
        const qsizetype xorStride = ((w * img.headerBitCount + 31) / 32) * 4;
        const qsizetype andStride = ((w + 31) / 32) * 4;
        const qsizetype andAt = xorAt + xorStride * h;
        if (andAt + andStride * h > offset + size) {
            return std::nullopt;
        }
        if (img.headerBitCount == 32) { // blue, green, red, alpha; bottom row first
            img.argb = QImage(w, h, QImage::Format_ARGB32);
            for (int row = 0; row < h; ++row) {
                for (int x = 0; x < w; ++x) {
                    img.argb.setPixel(x, h - 1 - row, le(d, xorAt + xorStride * row + 4 * x, 4));
                }
            }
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

// The share of a picture's pixels that are more than half transparent.
double clearShare(const QImage& argb) {
    int clear = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            clear += qAlpha(argb.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return static_cast<double>(clear) / (argb.width() * argb.height());
}

// The two 32 x 32 palette images first, for systems that show no more, then
// the icon in 32-bit colour with alpha at every size Windows draws from 96 to
// 192 dpi and in Explorer's large views, the largest as PNG.
TEST(WindowsIcon, HoldsThePaletteImagesThenTrueColourAtEverySize) {
    const auto images = readIconFile(assetPath(QStringLiteral("ZentaphylFront.ico")));
    ASSERT_TRUE(images.has_value()) << "not a readable icon file";
    const struct {
        int size;
        int bitCount;
        int colourCount;
        bool png;
    } expected[] = {
        {32, 4, 16, false}, {32, 8, 0, false},  {16, 32, 0, false}, {20, 32, 0, false},
        {24, 32, 0, false}, {32, 32, 0, false}, {40, 32, 0, false}, {48, 32, 0, false},
        {64, 32, 0, false}, {256, 32, 0, true},
    };
    ASSERT_EQ(images->size(), std::size(expected));
    for (std::size_t i = 0; i < images->size(); ++i) {
        const IconImage& img = (*images)[i];
        const auto& want = expected[i];
        SCOPED_TRACE(testing::Message() << "image " << i + 1);
        EXPECT_EQ(img.width == 0 ? 256 : img.width, want.size);
        EXPECT_EQ(img.height == 0 ? 256 : img.height, want.size);
        EXPECT_EQ(img.bitCount, want.bitCount);
        EXPECT_EQ(img.colourCount, want.colourCount);
        EXPECT_EQ(img.png, want.png);
        if (!img.png) {
            EXPECT_EQ(img.headerBitCount, img.bitCount);
        } else {
            EXPECT_EQ(img.argb.size(), QSize(256, 256));
        }
    }
}

TEST(WindowsIcon, EachPaletteImageHasATransparentSurroundOfAlittleOverHalf) {
    const auto images = readIconFile(assetPath(QStringLiteral("ZentaphylFront.ico")));
    ASSERT_TRUE(images.has_value());
    for (const IconImage& img : *images) {
        if (img.bitCount > 8) {
            continue;
        }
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

// Each true-colour image is the desktop icons' miniature: the same pixels
// where the desktop has that size, soft edges in its alpha, and a mask that
// hides what the alpha makes more than half transparent (for what draws
// with the mask alone).
TEST(WindowsIcon, TrueColourImagesAreTheDesktopIconWithItsAlpha) {
    const auto images = readIconFile(assetPath(QStringLiteral("ZentaphylFront.ico")));
    ASSERT_TRUE(images.has_value());
    for (const IconImage& img : *images) {
        if (img.bitCount != 32) {
            continue;
        }
        const int size = img.argb.width();
        SCOPED_TRACE(testing::Message() << size << " px");
        ASSERT_EQ(img.argb.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(img.argb.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(img.argb.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(img.argb.pixel(size / 2, size / 2)), 255);
        std::set<int> alphas;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                alphas.insert(qAlpha(img.argb.pixel(x, y)));
            }
        }
        EXPECT_GT(alphas.size(), 2u) << "no soft edges";
        EXPECT_GE(clearShare(img.argb), 0.50);
        EXPECT_LE(clearShare(img.argb), 0.65);
        if (!img.png) {
            int disagree = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const bool clear = qAlpha(img.argb.pixel(x, y)) < 128;
                    disagree += clear != img.transparent[static_cast<std::size_t>(y * size + x)];
                }
            }
            EXPECT_EQ(disagree, 0) << "the mask does not follow the alpha";
        }
        const QImage desktop(assetPath(QStringLiteral("icons/zentaphylfront-%1.png").arg(size)));
        if (!desktop.isNull()) {
            EXPECT_EQ(img.argb, desktop.convertToFormat(QImage::Format_ARGB32))
                << "differs from the desktop icon of its size";
        }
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

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIcon, ::testing::Values(16, 32, 48, 64, 128, 192, 256, 512));

} // namespace
