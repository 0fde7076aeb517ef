/*
 * Tests SendGeometry's derived sizes and PageWriter, which packs a SourceBitmap into pages of bit
 * planes, one bit per LED, most significant bit leftmost. The helper pages() leaves room for a
 * record header before the pages, as the encoder's stream does. Pages are decoded back with
 * PageView.
 */
#include "encode/PageWriter.h"
#include "PageView.h"
#include "SolidBitmap.h"
#include "encode/ImageBitmap.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> pages(const SendGeometry& g, SourceBitmap& bitmap, bool imageFilter = false,
                                bool lastFirst = false) {
    PageWriter writer(g);
    // The buffer holds exactly pageCount pages after the header and is filled with 0xAA. Any byte
    // the writer leaves unset therefore fails the exact-byte checks below.
    std::vector<std::uint8_t> out(RecordHeader::kSize + writer.pageCount(bitmap.width()) * g.pageSize(),
                                  0xAA);
    writer.write(bitmap, imageFilter, lastFirst, out.data() + RecordHeader::kSize);
    return out;
}

QImage blackImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

} // namespace

TEST(SendGeometry, DerivedSizesAndBounds) {
    struct Case {
        SendGeometry g;
        int bytesPerRow, planeSize, pageSize;
        bool encodable;
    };
    // bytesPerRow is width / 8 rounded up, planeSize is height × bytesPerRow, and pageSize is
    // planeSize × (rgb + 1). For example, {0, 16, 36} gives 5, 80 and 80. A geometry is encodable
    // only when it has at least one row and one column, bytesPerRow fits in 8 bits and pageSize
    // fits in 16 bits. That is why {0, 255, 2040} at 65025 passes while {1, 255, 2040} at 130050
    // does not.
    const Case cases[] = {
        {{2, 16, 64}, 8, 128, 384, true},
        {{0, 16, 36}, 5, 80, 80, true},
        {{1, 2, 12}, 2, 4, 8, true},
        {{2, 16, 384}, 48, 768, 2304, true},
        {{0, 255, 2040}, 255, 65025, 65025, true},   // the widest rows and the tallest screen
        {{255, 1, 2040}, 255, 255, 65280, true},     // more planes than colours
        {{0, 16, 0}, 0, 0, 0, false},                // no columns
        {{0, 0, 64}, 8, 0, 0, false},                // no rows
        {{0, 16, 2041}, 256, 4096, 4096, false},     // bytesPerRow needs 9 bits
        {{1, 255, 2040}, 255, 65025, 130050, false}, // page larger than 16 bits
        {{255, 16, 384}, 48, 768, 196608, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.g.rgb) << " " << int(c.g.height) << " " << c.g.width);
        EXPECT_EQ(c.g.bytesPerRow(), c.bytesPerRow);
        EXPECT_EQ(c.g.planeSize(), c.planeSize);
        EXPECT_EQ(c.g.pageSize(), c.pageSize);
        EXPECT_EQ(c.g.isEncodable(), c.encodable);
    }
}

TEST(PageWriter, RowsEndWithZeroBitsPastTheLastColumn) {
    const SendGeometry g{2, 16, 36};
    SolidBitmap white(36, 16, qRgb(255, 255, 255));
    const auto out = pages(g, white);
    // Three planes (rgb 2) of 16 rows × 5 bytes each.
    ASSERT_EQ(out.size(), RecordHeader::kSize + 3 * 80u);
    for (std::size_t i = RecordHeader::kSize; i < out.size(); ++i)
        EXPECT_EQ(out[i], (i - RecordHeader::kSize) % 5 == 4 ? 0xF0 : 0xFF) << i;
}

TEST(PageWriter, PagesFollowTheBitmapColumnsAndEffectTwoPutsTheLastFirst) {
    const SendGeometry g{1, 16, 64};
    struct Case {
        int columns;
        int pages;
    };
    // The page count is columns / 64 rounded up, and a bitmap with no columns gives no pages at
    // all.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{64, 1}, Case{65, 2}, Case{100, 2}, Case{129, 3}}) {
        SolidBitmap bitmap(c.columns, 16, qRgb(255, 0, 0));
        EXPECT_EQ(PageWriter(g).pageCount(c.columns), c.pages) << c.columns;
        EXPECT_EQ(pages(g, bitmap).size(), RecordHeader::kSize + std::size_t(c.pages) * g.pageSize())
            << c.columns;
    }

    // Red everywhere, green in column 0 and in column 64 (the first of the second page).
    QImage image = blackImage(100, 16);
    // Yellow is red plus green, colour 3. Column 65 is black, so the second page's column 1 shows
    // whether it really starts at bitmap column 64.
    image.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 16; ++y) {
        image.setPixel(0, y, qRgb(255, 255, 0));
        image.setPixel(64, y, qRgb(255, 255, 0));
        image.setPixel(65, y, qRgb(0, 0, 0));
    }
    ImageBitmap bitmap(image);
    for (const bool lastFirst : {false, true}) {
        SCOPED_TRACE(lastFirst);
        const auto out = pages(g, bitmap, false, lastFirst);
        // With lastFirst, the bitmap's first 64 columns land in the second page of the output.
        const PageView left(out, g, 0, lastFirst ? 1 : 0);
        const PageView right(out, g, 0, lastFirst ? 0 : 1);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                EXPECT_EQ(left.colour(x, y), x == 0 ? 3 : 1) << x << "," << y;
                // Columns 36 to 63 of the last page lie past the bitmap.
                const int expected = x == 0 ? 3 : x == 1 ? 0 : x < 36 ? 1 : 0;
                EXPECT_EQ(right.colour(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(PageWriter, ChannelsLightFrom224AndPicturesKeepToTheScreensColours) {
    struct Case {
        int rgb;
        bool imageFilter;
        QRgb pixel;
        int colour; // 1 red, 2 green, 4 blue
    };
    // A channel lights at 224 and above. Without the filter, a pixel lights whichever of its
    // channels the screen has planes for. With the filter, a pixel that has any channel at 224 or
    // more that the screen lacks stays fully dark, as (255, 255, 1) shows on a two-plane screen.
    // On a three-plane screen nothing is lacking, so the filter changes nothing.
    const Case cases[] = {
        {2, false, qRgb(224, 0, 0), 1},
        {2, false, qRgb(223, 255, 255), 6},
        {2, false, qRgb(223, 223, 223), 0},
        {2, false, qRgb(224, 224, 224), 7},
        {2, true, qRgb(255, 1, 1), 1}, // a full-colour screen filters nothing
        {1, false, qRgb(255, 255, 255), 3},
        {1, true, qRgb(255, 255, 1), 0}, // blue the screen lacks
        {1, true, qRgb(255, 255, 0), 3},
        {0, false, qRgb(255, 0, 1), 1}, // text and animations are never filtered
        {0, true, qRgb(255, 0, 1), 0},
        {0, true, qRgb(255, 1, 0), 0},
        {0, true, qRgb(255, 0, 0), 1},
        {0, true, qRgb(255, 255, 255), 0}, // a white picture stays dark on a red-only screen
        {0, false, qRgb(255, 255, 255), 1},
        {5, false, qRgb(255, 255, 255), 1}, // unknown modes fill only the red plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rgb << " " << c.imageFilter << " " << std::hex << c.pixel);
        // A 12 × 2 screen has 2 bytes per row. The one painted pixel sits at column 5 of row 1.
        const SendGeometry g{static_cast<std::uint8_t>(c.rgb), 2, 12};
        QImage image = blackImage(12, 2);
        image.setPixel(5, 1, c.pixel);
        ImageBitmap bitmap(image);
        const auto out = pages(g, bitmap, c.imageFilter);
        ASSERT_EQ(out.size(), RecordHeader::kSize + std::size_t(g.pageSize()));
        int lit = 0;
        for (int plane = 0; plane <= c.rgb; ++plane)
            lit |= PageView(out, g, 0, 0).lit(plane, 5, 1) ? 1 << plane : 0;
        EXPECT_EQ(lit, c.colour);
        // Nothing else on the page.
        int bits = 0;
        // __builtin_popcount is a GCC/Clang builtin. Counting set bits over the whole page, across
        // every plane, proves that only the expected bits were set.
        for (std::size_t i = RecordHeader::kSize; i < out.size(); ++i)
            bits += __builtin_popcount(out[i]);
        EXPECT_EQ(bits, __builtin_popcount(unsigned(c.colour)));
    }
}

TEST(PageWriter, RowsBelowABitmapStayDark) {
    const SendGeometry g{0, 16, 8};
    // With width 8 and one plane, each row is a single byte, so byte y of the page is row y.
    SolidBitmap shortBitmap(8, 3, qRgb(255, 0, 0));
    const auto out = pages(g, shortBitmap);
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(out[RecordHeader::kSize + std::size_t(y)], y < 3 ? 0xFF : 0x00) << y;
}
