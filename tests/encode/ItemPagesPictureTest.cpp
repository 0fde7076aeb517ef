/*
 * Tests ItemPagesPicture, which draws every page of one program item. draw gives a single picture
 * with its page count, dot scale and a tooLarge flag; drawEach gives a separate image for each
 * page. The fixture writes an RTF file of red monospaced 'M' characters into a temporary folder
 * and builds a text item that names it. That folder, with a trailing slash, is passed as the data
 * folder. The tests check page counts and lit colour, dots that shrink for long items so the
 * pixels stay within kMaxPixels, and refusal of a screen with no columns.
 */
#include "encode/ItemPagesPicture.h"
#include "program/ProgramItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Mono characters of 10 columns at 12 points, in red: six to a 64-column page.
QByteArray monoRtf(int count) {
    // \fs24 is in half points, so the text is 12 points, and \cf1 picks entry 1 of the colour
    // table, which is pure red. Any lit pixel in the drawing is therefore qRgb(255, 0, 0).
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans "
           "Mono;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs24\\cf1 " +
           QByteArray(count, 'M') + "}";
}

// Scans row by row and stops at the first pixel that matches exactly.
bool anyPixel(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

class ItemPagesPictureTest : public ::testing::Test {
protected:
    ProgramItem text(int count) {
        QFile file(dir.filePath(QStringLiteral("t.rtf")));
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // yields a value. The QFile closes when it leaves scope, so the file is complete before
        // draw reads it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(monoRtf(count)) > 0);
        ProgramItem item = ProgramItem::withDefaults(ItemType::Text);
        item.textDetail()->fileName = QStringLiteral("t.rtf");
        item.check = false; // an item the send would skip is drawn all the same
        return item;
    }

    QTemporaryDir dir;
    ItemPagesPicture drawer;
};

TEST_F(ItemPagesPictureTest, EveryPageOfTheItemAsTheCardLightsIt) {
    // Fields are rgb, height, width. An rgb of 2 gives three planes, as in the SendGeometry cases
    // of PageWriterTest.
    const SendGeometry screen{2, 16, 64};
    struct Case {
        const char* name;
        ProgramItem item;
        int pages;
        bool lit;
    };
    const Case cases[] = {
        {"20 characters fill four pages", text(20), 4, true},
        {"a clock is one page the card draws itself", ProgramItem::withDefaults(ItemType::Time), 1, false},
    };
    for (const Case& c : cases) {
        const auto pages =
            drawer.draw(c.item, nullptr, dir.path() + u'/', QString(), screen, 0x0000FF, QStringLiteral("x"));
        EXPECT_TRUE(pages.result.ok()) << c.name;
        EXPECT_EQ(pages.pageCount, c.pages) << c.name;
        // Both items have few pages, so neither gets dots smaller than the screen width's own
        // scale.
        EXPECT_EQ(pages.scale, ItemPagesPicture::scaleFor(64)) << c.name;
        ASSERT_FALSE(pages.picture.isNull()) << c.name;
        // The clock's one page is drawn unlit, since the card draws the clock itself.
        EXPECT_EQ(anyPixel(pages.picture, qRgb(255, 0, 0)), c.lit) << c.name;
    }
}

TEST_F(ItemPagesPictureTest, ManyPagesGetSmallerDotsAndTooManyNone) {
    // On a 36-column screen three 10-column characters fit on a page, so 2000 characters make
    // about 667 pages.
    const ProgramItem item = text(2000);
    const SendGeometry small{0, 12, 36};
    const auto pages = drawer.draw(item, nullptr, dir.path() + u'/', QString(), small, 0x0000FF, QString());
    ASSERT_TRUE(pages.result.ok());
    EXPECT_GT(pages.pageCount, 600);
    EXPECT_FALSE(pages.tooLarge);
    // So many pages force a smaller dot than scaleFor(36), and the whole picture must still stay
    // within the pixel limit.
    EXPECT_LT(pages.scale, ItemPagesPicture::scaleFor(36));
    EXPECT_LE(static_cast<long long>(pages.picture.width()) * pages.picture.height(),
              ItemPagesPicture::kMaxPixels);

    // A width of 0 fails SendGeometry::isEncodable, so draw returns BadGeometry and no picture.
    const SendGeometry none{2, 16, 0};
    const auto refused = drawer.draw(item, nullptr, dir.path() + u'/', QString(), none, 0x0000FF, QString());
    EXPECT_EQ(refused.result.status, EncodeStatus::BadGeometry);
    EXPECT_TRUE(refused.picture.isNull());
}

// One image per page, for a window that lays them out: as wide as the window allows, never less
// than one pixel per LED, and all of them together within the drawing limit.
TEST_F(ItemPagesPictureTest, EachPageInAnImageOfItsOwn) {
    const SendGeometry screen{2, 16, 64};
    struct Case {
        int maxPageWidth;
        int scale;
    };
    // A width of 130 allows scale 2 (128 pixels) but not scale 3 (192). A width of 10 is below
    // even 64, yet the scale never drops below 1.
    for (const Case c : {Case{4000, ItemPagesPicture::scaleFor(64)}, Case{130, 2}, Case{10, 1}}) {
        const auto pages = drawer.drawEach(text(20), nullptr, dir.path() + u'/', QString(), screen, 0x0000FF,
                                           c.maxPageWidth);
        ASSERT_TRUE(pages.result.ok()) << c.maxPageWidth;
        EXPECT_EQ(pages.scale, c.scale) << c.maxPageWidth;
        // The same four pages as with draw, each at exactly 64 x 16 times the scale.
        ASSERT_EQ(pages.each.size(), 4u) << c.maxPageWidth;
        for (const QImage& page : pages.each)
            EXPECT_EQ(page.size(), QSize(64, 16) * c.scale) << c.maxPageWidth;
        EXPECT_TRUE(anyPixel(pages.each.front(), qRgb(255, 0, 0))) << c.maxPageWidth;
    }

    // The limit counts all page images together: one page's area times the page count.
    const auto many = drawer.drawEach(text(2000), nullptr, dir.path() + u'/', QString(),
                                      SendGeometry{0, 12, 36}, 0x0000FF, 4000);
    ASSERT_TRUE(many.result.ok());
    EXPECT_FALSE(many.tooLarge);
    EXPECT_EQ(static_cast<int>(many.each.size()), many.pageCount);
    EXPECT_LE(static_cast<long long>(many.each.front().width()) * many.each.front().height() * many.pageCount,
              ItemPagesPicture::kMaxPixels);
}

} // namespace
