/*
 * Checks PreviewRenderer, which draws one screen-sized RGB32 image of a rich text, against cell
 * widths and against TextRenderer's card bitmap cropped to the screen. Page-filling text (effect
 * 0) is aligned on its first page, while continuous strips start at column 0. Text wider than the
 * screen is cut at the right edge. The tests also cover right-to-left strings, the automatic
 * colour passed as a fourth argument, breaks and tabs drawn as spaces, empty text and the y
 * offset. The lit columns of row 12, the underline row, are the main probe.
 */
#include "text/PreviewRenderer.h"
#include "richtext/RichTextReader.h"
#include "text/FontCache.h"
#include "text/FontFace.h"
#include "text/TextRenderer.h"

#include "TextSamples.h"

#include <gtest/gtest.h>

namespace {

using samples::litColumns;
using samples::mono;
using samples::range;

constexpr QSize kScreen(64, 16);

class PreviewRendererTest : public ::testing::Test {
protected:
    // Width of one monospaced cell; the expected layouts below are multiples of it.
    int monoAdvance() { return fonts.makeFont(mono()).advance(QStringLiteral("M")); }

    // Attributes whose y offset puts the underline of a 16-pixel mono text on row 12.
    TextAttributes underlined(int effect, int align) {
        const Font font = fonts.makeFont(mono());
        TextAttributes out;
        out.effect = effect;
        out.align = align;
        // As the y-offset test at the end shows, offset 9 puts the cell tops on row 0, so the
        // underline lands on row (yOffset - 9) + ascent + underlineTop. Solving for row 12 gives
        // this formula. With ascent 15 and underlineTop 2, yOffset is 4, and 4 - 9 + 15 + 2 = 12.
        out.yOffset = 9 - (font.ascent() + font.face()->underlineTop() - 12);
        return out;
    }

    FontCache fonts;
    PreviewRenderer preview{fonts};
};

TEST_F(PreviewRendererTest, AlignsTheFirstPageButNotAContinuousStrip) {
    const int a = monoAdvance();
    ASSERT_LE(4 * a, kScreen.width());
    const RichText text = samples::text(QStringLiteral("MMMM"), mono(240, true));
    // Left padding for centring four cells. With a = 10 the text is 40 wide and pad is 12. Right
    // alignment uses 2 * pad plus the odd remainder, which is the whole free width, 24.
    const int pad = (kScreen.width() - 4 * a) / 2;
    struct {
        int effect, align, firstColumn;
    } const cases[] = {
        {0, 0, 0}, {0, 1, pad}, {0, 2, 2 * pad + (kScreen.width() - 4 * a) % 2}, {1, 1, 0}, {2, 2, 0},
    };
    for (const auto& c : cases) {
        const QImage image = preview.renderPreview(text, underlined(c.effect, c.align), kScreen);
        ASSERT_EQ(image.size(), kScreen);
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        // The underline is unbroken, so its row is lit in one run from the first cell's left edge
        // over four cells.
        EXPECT_EQ(litColumns(image, 12), range(c.firstColumn, c.firstColumn + 4 * a))
            << "effect " << c.effect << " align " << c.align;
    }
}

TEST_F(PreviewRendererTest, ShowsOnlyTheFirstScreenful) {
    const int a = monoAdvance();
    // Number of whole cells that fit on one page.
    const int perPage = kScreen.width() / a;
    const RichText text = samples::text(QString(10, QLatin1Char('M')), mono(240, true));
    // Page-filling: the characters that fit; the rest of the screen stays dark. Centring uses the
    // whole laid-out width, so a text longer than the screen is not moved.
    for (const int align : {0, 1}) {
        // Ten cells are wider than the screen, so centring adds no pad and both alignments light
        // the same whole cells; the part of the page after them stays dark.
        EXPECT_EQ(litColumns(preview.renderPreview(text, underlined(0, align), kScreen), 12),
                  range(0, perPage * a));
    }
    // The continuous strip carries on past the last whole cell and is clipped at the screen edge,
    // so the whole row is lit.
    EXPECT_EQ(litColumns(preview.renderPreview(text, underlined(1, 0), kScreen), 12),
              range(0, kScreen.width()));

    // The same as the card's first page where the layouts agree.
    RichText mixed =
        samples::text(QStringLiteral("Wj"), samples::format(QStringLiteral("DejaVu Serif"), 240, 0xFF00));
    samples::append(mixed, QStringLiteral("fly\u4E2D"),
                    samples::format(QStringLiteral("WenQuanYi Micro Hei"), 200));
    samples::append(mixed, QStringLiteral("QQQQQQ"), mono(300, true, 0xFF0000));
    TextRenderer renderer(fonts);
    for (const int effect : {0, 1}) {
        TextAttributes attributes;
        attributes.effect = effect;
        attributes.yOffset = 7;
        // The assertion below makes sure the card runs past the screen, so the comparison also
        // covers the cut at the right edge.
        const int width = renderer.measureText(mixed, attributes, kScreen.width());
        ASSERT_GT(width, kScreen.width());
        const QImage card = renderer.renderText(mixed, attributes, kScreen, width)->toImage();
        // Only the screen-sized top-left corner of the card bitmap has to match the preview.
        EXPECT_EQ(preview.renderPreview(mixed, attributes, kScreen), card.copy(QRect(QPoint(0, 0), kScreen)));
    }
}

TEST_F(PreviewRendererTest, RightToLeftTextIsAlignedByItsWholeWidth) {
    const CharFormat arabic = samples::format(QStringLiteral("Noto Sans Arabic"), 240, 0x0000FF, true);
    const RichText text = samples::text(QStringLiteral("\u0645\u0631\u062D\u0628\u0627"), arabic);
    // Advance of the whole string in the first character's font; the expected start columns below
    // are derived from it.
    const int cx = fonts.makeFont(arabic).advance(text.text);
    ASSERT_LT(cx, kScreen.width());
    const Font font = fonts.makeFont(arabic);
    TextAttributes attributes;
    attributes.arabic = 1;
    // Rows enough for the face's ink to stay where the offset puts it.
    const QSize screen(kScreen.width(), 48);
    attributes.yOffset = 9 - (font.ascent() + font.face()->underlineTop() - 12);
    const int row = 12;
    // With cx = 40 the run starts at column 0, 12 and 24 for the three alignments.
    for (const auto& [align, x] :
         {std::pair{0, 0}, {1, (kScreen.width() - cx) / 2}, {2, kScreen.width() - cx}}) {
        attributes.align = align;
        EXPECT_EQ(litColumns(preview.renderPreview(text, attributes, screen), row), range(x, x + cx))
            << align;
    }
}

// The preview shows what the card shows: the automatic colour in the colour it is given, an
// explicit one as it is, breaks and tabs as spaces.
TEST_F(PreviewRendererTest, AutomaticColourAndBreaksAsOnTheCard) {
    // Colour table entry 1 is blue; text with no \cf is drawn in the automatic colour.
    const QByteArray head = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red0\\green0\\blue255;}\\f0 ";
    const RichText automatic = RichTextReader::read(head + "A\\par b\\line c\\tab d}");
    const RichText spaced = RichTextReader::read(head + "A b c d}");
    const RichText blue = RichTextReader::read(head + "\\cf1 A\\par b}");
    TextRenderer card(fonts);
    card.setAutoColor(0x00FF00);
    for (const int arabic : {0, 1}) {
        TextAttributes attributes;
        attributes.arabic = arabic;
        for (const RichText* text : {&automatic, &blue}) {
            const int width = card.measureText(*text, attributes, kScreen.width());
            const QImage onCard = card.renderText(*text, attributes, kScreen, width)->toImage();
            // The fourth argument gives the preview the same automatic colour that the card was
            // given.
            EXPECT_EQ(preview.renderPreview(*text, attributes, kScreen, 0x00FF00),
                      onCard.copy(QRect(QPoint(0, 0), kScreen)))
                << arabic;
        }
        const QImage green = preview.renderPreview(automatic, attributes, kScreen, 0x00FF00);
        // A paragraph mark, a line break and a tab each draw exactly as one space.
        EXPECT_EQ(green, preview.renderPreview(spaced, attributes, kScreen, 0x00FF00)) << arabic;
        int lit = 0;
        for (int y = 0; y < kScreen.height(); ++y) {
            // Every lit pixel of the automatically coloured text must be pure green, and enough
            // pixels must be lit for this check to mean something.
            for (const int x : litColumns(green, y)) {
                EXPECT_EQ(green.pixel(x, y), qRgb(0, 255, 0)) << x << "," << y;
                ++lit;
            }
        }
        EXPECT_GT(lit, 20) << arabic;
        // An explicit colour ignores the automatic colour, so passing it or leaving it out gives
        // the same image.
        EXPECT_EQ(preview.renderPreview(blue, attributes, kScreen, 0x00FF00),
                  preview.renderPreview(blue, attributes, kScreen))
            << arabic;
    }
}

TEST_F(PreviewRendererTest, TakesTheScreenSizeAndIsBlackWithoutText) {
    // Empty text still yields an image of the requested size, and every pixel is black.
    const QImage image = preview.renderPreview(RichText{}, TextAttributes{}, QSize(288, 12));
    ASSERT_EQ(image.size(), QSize(288, 12));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y)
        EXPECT_TRUE(litColumns(image, y).empty());

    // y offset 0 lifts the cell tops nine rows above the picture.
    const RichText text = samples::text(QStringLiteral("gjy"), mono(180));
    TextAttributes low;
    low.yOffset = 0;
    // The default offset with 40 rows keeps the descenders of g, j and y. Offset 0 must equal that
    // image moved up nine rows and cropped to the 16-row screen.
    const QImage tall = preview.renderPreview(text, TextAttributes{}, QSize(64, 40));
    EXPECT_EQ(preview.renderPreview(text, low, kScreen), samples::shifted(tall, -9).copy(0, 0, 64, 16));
}

} // namespace
