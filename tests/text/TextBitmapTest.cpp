/*
 * Checks the TextBitmap that TextRenderer::renderText returns, both whole through toImage and row
 * by row through readRow. The sample texts mix faces, sizes, colours and scripts. Every pixel must
 * be black or exactly one format's colour. Later cells must paint over the overhang of earlier
 * ones, and reading bands of any width in any order must rebuild the whole image. Further cases
 * check that a glyph cache with no room draws the same pixels, that a hundred thousand characters
 * fall on whole pages, and what empty, short-formatted or tiny texts measure.
 */
#include "text/FontCache.h"
#include "text/FontFace.h"
#include "text/TextRenderer.h"

#include "TextSamples.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using samples::format;

constexpr QSize kScreen(64, 16);

// A text that changes face, size, weight, slant, underline and colour every few characters.
RichText mixedText(int length) {
    // Five looks differing in face, size and colour, with their remaining flags varied, so
    // neighbouring runs differ.
    const CharFormat looks[] = {
        format(QStringLiteral("DejaVu Sans"), 240, 0x0000FF),
        format(QStringLiteral("DejaVu Serif"), 200, 0x00FF00, true, false, true),
        format(QStringLiteral("WenQuanYi Micro Hei"), 180, 0xFF0000, false, true, true), // synthesised
        format(QStringLiteral("Arial"), 270, 0x00FFFF, false, true),
        format(QStringLiteral("DejaVu Sans Mono"), 300, 0xFFFFFF, true, false, false),
    };
    const QString words = QStringLiteral("fly jig W\u4E2D\u6587 ffi Qj /|\\ ");
    RichText text;
    for (int i = 0; i < length; ++i)
        samples::append(text, words.mid(i % words.size(), 1), looks[(i / 3) % std::size(looks)]);
    return text;
}

// Rebuilds the bitmap from readRow calls, one band of band columns per origin. The magenta fill
// marks any column no band writes, so a gap fails the comparison with the whole image, which holds
// only black and text colours.
QImage readInBands(TextBitmap& bitmap, const std::vector<int>& origins, int band) {
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    for (const int origin : origins) {
        // The last band is cut at the right edge: with width 100, origin 98 and band 7, only 2
        // columns are read.
        const int count = std::min(band, bitmap.width() - origin);
        for (int y = 0; y < bitmap.height(); ++y)
            bitmap.readRow(y, origin, count, reinterpret_cast<QRgb*>(image.scanLine(y)) + origin);
    }
    return image;
}

TEST(TextBitmap, EveryPixelIsBlackOrExactlyATextColour) {
    FontCache fonts;
    TextRenderer renderer(fonts);
    const RichText text = mixedText(60);
    std::set<QRgb> allowed = {qRgb(0, 0, 0)};
    for (const CharFormat& f : text.formats)
        allowed.insert(qRgb(f.color & 0xFF, (f.color >> 8) & 0xFF, (f.color >> 16) & 0xFF));
    for (const int effect : {0, 1}) {
        TextAttributes attributes;
        attributes.effect = effect;
        attributes.yOffset = 6;
        // The measured width is the bitmap width that renderText is then given.
        const int width = renderer.measureText(text, attributes, kScreen.width());
        const QImage image = renderer.renderText(text, attributes, kScreen, width)->toImage();
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        }
        // Any shade other than black or one of the format colours fails here.
        for (const QRgb pixel : seen)
            EXPECT_TRUE(allowed.count(pixel)) << std::hex << pixel;
        // The seen values lie within the six allowed ones, so more than four means at least four
        // of the five text colours appear.
        EXPECT_GT(seen.size(), 4u); // the colours are really drawn
    }
}

TEST(TextBitmap, ALaterCellCoversAnEarlierOverhang) {
    FontCache fonts;
    TextRenderer renderer(fonts);
    // A large slanted 'f' in red (0x0000FF), followed by a green space of the same face and size.
    const CharFormat slanted = format(QStringLiteral("DejaVu Serif"), 480, 0x0000FF, false, false, true);
    RichText text = samples::text(QStringLiteral("f"), slanted);
    samples::append(text, QStringLiteral(" "), format(QStringLiteral("DejaVu Serif"), 480, 0x00FF00));
    const ShapedText& f = fonts.makeFont(slanted).character(U'f');
    ASSERT_GT(f.inkRight, f.advance); // the 'f' reaches into the next cell

    TextAttributes attributes;
    // Continuous effect: the space's cell starts right at the f's advance.
    attributes.effect = 1;
    // Rows enough for the whole 'f'.
    const QSize kScreen(64, 48);
    const QImage image = renderer.renderText(text, attributes, kScreen, 64)->toImage();
    for (int y = 0; y < image.height(); ++y) {
        // No red may be left from the space's cell onwards, because that cell is drawn later and
        // covers the f's ink beyond its advance.
        for (int x = f.advance; x < image.width(); ++x)
            EXPECT_NE(image.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
    }
    // Alone, the same 'f' does show there.
    const QImage alone =
        renderer.renderText(samples::text(QStringLiteral("f"), slanted), attributes, kScreen, 64)->toImage();
    // Drawn alone, the red ink does cross the advance, so the check above is not vacuous.
    bool overhangs = false;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = f.advance; x < alone.width(); ++x)
            overhangs |= alone.pixel(x, y) == qRgb(255, 0, 0);
    }
    EXPECT_TRUE(overhangs);
}

TEST(TextBitmap, ReadingBandByBandGivesTheWholePicture) {
    FontCache fonts;
    TextRenderer renderer(fonts);
    const RichText text = mixedText(300);
    for (const int effect : {0, 2}) {
        TextAttributes attributes;
        attributes.effect = effect;
        attributes.yOffset = 7;
        const int width = renderer.measureText(text, attributes, kScreen.width());
        const auto bitmap = renderer.renderText(text, attributes, kScreen, width);
        const QImage whole = bitmap->toImage();
        // At least ten screens wide, so the bands below cross many page boundaries.
        ASSERT_GT(whole.width(), 10 * kScreen.width());

        std::vector<int> pages;
        // One origin per screen-width page.
        for (int origin = 0; origin < width; origin += kScreen.width())
            pages.push_back(origin);
        EXPECT_EQ(readInBands(*bitmap, pages, kScreen.width()), whole) << "pages from the left";
        // The same pages read in reverse order must give the same image, so a read does not depend
        // on the one before it.
        EXPECT_EQ(readInBands(*bitmap, {pages.rbegin(), pages.rend()}, kScreen.width()), whole)
            << "from the right";
        std::vector<int> odd;
        // Seven-column bands cut through cells and pages at odd places.
        for (int origin = 0; origin < width; origin += 7)
            odd.push_back(origin);
        EXPECT_EQ(readInBands(*bitmap, odd, 7), whole) << "narrow bands";
    }
}

// A long right-to-left string is one string drawn band by band; its marks sit left of their
// letters' pen positions, so its glyphs are not in column order.
TEST(TextBitmap, ALongRightToLeftStringReadBandByBandGivesTheWholePicture) {
    FontCache fonts;
    TextRenderer renderer(fonts);
    // Arabic letters with combining vowel marks, and Latin letters with a combining acute accent.
    const QString words = QStringLiteral(
        "\u0628\u0650\u0633\u0652\u0645\u0650 \u0627\u0644\u0644\u0651\u064E\u0647\u0650 ab\u0301 ");
    const RichText text = samples::text(
        words.repeated(40), format(QStringLiteral("Noto Sans Arabic"), 240, 0x00FF00, false, true, true));
    TextAttributes attributes;
    attributes.arabic = 1;
    attributes.yOffset = 12;
    const int width = renderer.measureText(text, attributes, kScreen.width());
    const auto bitmap = renderer.renderText(text, attributes, kScreen, width);
    const QImage whole = bitmap->toImage();
    ASSERT_GT(whole.width(), 10 * kScreen.width());
    std::vector<int> pages;
    for (int origin = 0; origin < width; origin += kScreen.width())
        pages.push_back(origin);
    EXPECT_EQ(readInBands(*bitmap, pages, kScreen.width()), whole);
    std::vector<int> odd;
    // Three-column bands are narrower than most glyphs, so glyphs drawn out of column order are
    // split across many reads.
    for (int origin = 0; origin < width; origin += 3)
        odd.push_back(origin);
    EXPECT_EQ(readInBands(*bitmap, odd, 3), whole) << "narrow bands";
}

// With room for no glyph but the one being drawn, every glyph is drawn from a fresh copy and
// dropped right after: the pixels are those of an ample cache.
TEST(TextBitmap, AGlyphCacheWithoutRoomDrawsTheSamePixels) {
    FontCache ample;
    // A cache of size 0 has no room for any glyph to stay.
    FontCache cramped(0);
    RichText text = mixedText(200);
    // A right-to-left run is appended so the arabic = 1 cases have letters to shape.
    samples::append(text, QStringLiteral("\u0645\u0631\u062D\u0628\u0627"),
                    format(QStringLiteral("Noto Sans Arabic"), 240));
    for (const int arabic : {0, 1}) {
        for (const int effect : {0, 1}) {
            TextAttributes attributes;
            attributes.effect = effect;
            attributes.arabic = arabic;
            attributes.yOffset = 6;
            QImage images[2];
            int i = 0;
            // The same text is measured and drawn once with each cache, each time through a fresh
            // renderer.
            for (FontCache* fonts : {&ample, &cramped}) {
                TextRenderer renderer(*fonts);
                const int width = renderer.measureText(text, attributes, kScreen.width());
                images[i++] = renderer.renderText(text, attributes, kScreen, width)->toImage();
            }
            EXPECT_EQ(images[0], images[1]) << "effect " << effect << " arabic " << arabic;
            // After drawing, the cramped cache holds at most the last glyph.
            EXPECT_LE(cramped.glyphs().count(), 1u);
        }
    }
}

TEST(TextBitmap, AHundredThousandCharactersArePaintedPageByPage) {
    FontCache fonts;
    TextRenderer renderer(fonts);
    const int a = fonts.makeFont(samples::mono()).advance(QStringLiteral("M"));
    // The expected width below assumes the page-filling layout, with whole cells per page.
    const int perPage = kScreen.width() / a;
    const int count = 100'000;
    const RichText text = samples::text(QString(count, QLatin1Char('M')), samples::mono(240, true));
    const Font font = fonts.makeFont(samples::mono());
    TextAttributes attributes;
    attributes.yOffset = 4;
    // top() turns the y offset into the row of the cell tops; adding the ascent and the
    // underline's top gives the underline row.
    const int underlineRow = attributes.top() + font.ascent() + font.face()->underlineTop();
    ASSERT_LT(underlineRow, kScreen.height());
    const int width = renderer.measureText(text, attributes, kScreen.width());
    // The last character, index count - 1, sits on page (count - 1) / perPage in cell (count - 1)
    // % perPage, and one advance follows it. With a = 10 and perPage = 6 this is 16666 * 64 + 3 *
    // 10 + 10 = 1066664.
    EXPECT_EQ(width, (count - 1) / perPage * kScreen.width() + (count - 1) % perPage * a + a);

    const auto bitmap = renderer.renderText(text, attributes, kScreen, width);
    // The underline row of the last page holds the cells of the characters that page carries.
    const int lastPage = (width - 1) / kScreen.width() * kScreen.width();
    // In the example above, 99999 % 6 + 1 = 4 cells are on the last page.
    const int onLastPage = (count - 1) % perPage + 1;
    std::vector<QRgb> row(static_cast<std::size_t>(width - lastPage));
    // Reads from the last page's start to the bitmap's end, which comes right after the last cell.
    bitmap->readRow(underlineRow, lastPage, width - lastPage, row.data());
    // The bitmap ends at the last cell, so this tail holds exactly the last page's cells.
    EXPECT_EQ(static_cast<int>(row.size()), onLastPage * a);
    for (const QRgb pixel : row)
        EXPECT_EQ(pixel, qRgb(255, 0, 0));
}

TEST(TextBitmap, OddDocumentsDrawWhatTheyCan) {
    FontCache fonts;
    TextRenderer renderer(fonts);
    TextAttributes attributes;
    // Empty text measures 0 in both the left-to-right and the right-to-left layouts.
    EXPECT_EQ(renderer.measureText(RichText{}, attributes, 64), 0);
    attributes.arabic = 1;
    EXPECT_EQ(renderer.measureText(RichText{}, attributes, 64), 0);
    attributes.arabic = 0;

    // Formats missing for the last characters: the default format.
    RichText shortFormats = samples::text(QStringLiteral("MM"), samples::mono());
    // Two more characters that have no format entries.
    shortFormats.text += QStringLiteral("MM");
    const int width = renderer.measureText(shortFormats, attributes, 64);
    // The first two cells take the mono advance and the last two take the advance of a default
    // CharFormat.
    EXPECT_EQ(width, 2 * fonts.makeFont(samples::mono()).advance(QStringLiteral("M")) +
                         2 * fonts.makeFont(CharFormat{}).advance(QStringLiteral("M")));

    // Sizes below one pixel take no room and draw nothing.
    const RichText tiny = samples::text(QStringLiteral("abc"), samples::mono(14));
    // The tiny size gives zero-width cells, so the whole text measures 0.
    EXPECT_EQ(renderer.measureText(tiny, attributes, 64), 0);
}

} // namespace
