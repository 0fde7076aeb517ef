#include "text/TextRenderer.h"
#include "richtext/RichTextReader.h"
#include "text/FontCache.h"
#include "text/FontFace.h"

#include "TextSamples.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using samples::litColumns;
using samples::mono;
using samples::range;

constexpr QSize kScreen(64, 16);

class TextRendererTest : public ::testing::Test {
protected:
    // The single advance of DejaVu Sans Mono at em 16, read from the font.
    int monoAdvance() { return fonts.makeFont(mono()).advance(QStringLiteral("M")); }

    // Left column of character i of a monospaced text in the page-filling layout.
    static int pagedColumn(int i, int advance) {
        const int perPage = kScreen.width() / advance;
        return i / perPage * kScreen.width() + i % perPage * advance;
    }

    // The y offset that puts the underline of a 16-pixel mono text on row 12.
    int underlineOffset() {
        const Font font = fonts.makeFont(mono());
        return 9 - (font.ascent() + font.face()->underlineTop() - 12);
    }

    QImage render(const RichText& text, TextAttributes attributes, QSize screen = kScreen) {
        const int width = renderer.measureText(text, attributes, screen.width());
        return renderer.renderText(text, attributes, screen, width)->toImage();
    }

    FontCache fonts;
    TextRenderer renderer{fonts};
};

TEST_F(TextRendererTest, EffectsPlaceMonospacedCellsOnPagesOrInAStrip) {
    const int a = monoAdvance();
    ASSERT_GT(a, 0);
    ASSERT_EQ(fonts.makeFont(mono()).advance(QStringLiteral("iW.")), 3 * a);
    const RichText text = samples::text(QStringLiteral("MMMMMMMMMM"), mono(240, true));
    TextAttributes attributes;
    attributes.yOffset = underlineOffset();

    // Whole characters per page; the rest of a page stays dark.
    std::set<int> cells;
    for (int i = 0; i < 10; ++i)
        cells.merge(range(pagedColumn(i, a), pagedColumn(i, a) + a));
    const int pagedWidth = pagedColumn(9, a) + a;
    EXPECT_EQ(renderer.measureText(text, attributes, kScreen.width()), pagedWidth);
    QImage image = render(text, attributes);
    EXPECT_EQ(image.width(), pagedWidth);
    EXPECT_EQ(litColumns(image, 12), cells);

    for (const int effect : {1, 2}) {
        attributes.effect = effect;
        EXPECT_EQ(renderer.measureText(text, attributes, kScreen.width()), 10 * a);
        image = render(text, attributes);
        EXPECT_EQ(image.width(), 10 * a);
        EXPECT_EQ(litColumns(image, 12), range(0, 10 * a)) << effect;
    }
}

TEST_F(TextRendererTest, AlignmentPadsOnlyTextsThatFit) {
    const int a = monoAdvance();
    ASSERT_LE(4 * a, kScreen.width());
    ASSERT_GT(7 * a, kScreen.width());
    const int fourPad = kScreen.width() - 4 * a;
    struct {
        int characters, effect, align, bitmapWidth, firstColumn;
    } const cases[] = {
        {4, 0, 0, 4 * a, 0},
        {4, 0, 1, 4 * a + fourPad / 2, fourPad / 2},
        {4, 0, 2, kScreen.width(), fourPad},
        {4, 1, 1, 4 * a + fourPad / 2, fourPad / 2}, // the card aligns continuous texts too
        {7, 0, 2, pagedColumn(6, a) + a, 0},
        {7, 1, 1, 7 * a, 0},
        {7, 1, 2, 7 * a, 0},
    };
    for (const auto& c : cases) {
        const RichText text = samples::text(QString(c.characters, QLatin1Char('M')), mono(240, true));
        TextAttributes attributes;
        attributes.effect = c.effect;
        attributes.align = c.align;
        attributes.yOffset = underlineOffset();
        const QImage image = render(text, attributes);
        EXPECT_EQ(image.width(), c.bitmapWidth) << c.characters << " align " << c.align;
        ASSERT_FALSE(litColumns(image, 12).empty());
        EXPECT_EQ(*litColumns(image, 12).begin(), c.firstColumn) << c.characters << " align " << c.align;
    }
}

// A text whose ink lies within the screen with its cells at row 0 keeps the y offset's row.
TEST_F(TextRendererTest, YOffsetMovesTheCellTopsAndClipsAtTheEdges) {
    RichText text = samples::text(QStringLiteral("Mg"), mono(180));
    samples::append(text, QStringLiteral("Éy"),
                    samples::format(QStringLiteral("DejaVu Sans"), 195, 0x00FF00));
    TextAttributes attributes;
    const QImage tall = render(text, attributes, QSize(64, 40));

    // Cell tops at row 0: the top of the 'M' is ascent - bearing rows down.
    const Font font = fonts.makeFont(mono(180));
    const GlyphBitmap& m = font.face()->glyph(font.character(U'M').glyphs.at(0).index);
    bool inkOnTopRow = false;
    for (int x = 0; x < tall.width(); ++x)
        inkOnTopRow |= tall.pixel(x, font.ascent() - m.top) != qRgb(0, 0, 0);
    EXPECT_TRUE(inkOnTopRow);

    for (const int yOffset : {0, 9, 12, 18}) {
        attributes.yOffset = yOffset;
        for (const int rows : {16, 40}) {
            const QImage expected = samples::shifted(tall, yOffset - 9).copy(0, 0, tall.width(), rows);
            EXPECT_EQ(render(text, attributes, QSize(64, rows)), expected) << "yOffset " << yOffset;
        }
    }
}

TEST_F(TextRendererTest, RightToLeftTextIsOneStringInTheFirstCharactersFontAndColour) {
    const CharFormat first = samples::format(QStringLiteral("Noto Sans Arabic"), 240, 0x0000FF);
    const CharFormat other = samples::format(QStringLiteral("DejaVu Sans"), 180, 0x00FF00, true, true, true);
    RichText text = samples::text(QStringLiteral("\u0645"), first);
    samples::append(text, QStringLiteral("\u0631\u062D\u0628\u0627 ab"), other);
    TextAttributes attributes;
    attributes.arabic = 1;
    attributes.yOffset = 12;

    const Font font = fonts.makeFont(first);
    const int width = renderer.measureText(text, attributes, kScreen.width());
    EXPECT_EQ(width, font.advance(text.text));
    const QImage image = renderer.renderText(text, attributes, kScreen, width)->toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ASSERT_TRUE(image.pixel(x, y) == qRgb(0, 0, 0) || image.pixel(x, y) == qRgb(255, 0, 0))
                << x << "," << y;
    }
    EXPECT_EQ(image, render(samples::text(text.text, first), attributes));
}

// A sign has one line: a paragraph mark, a line break and a tab each take one space of their
// format, with no box drawn and nothing on a second line, in every layout.
TEST_F(TextRendererTest, BreaksAndTabsAreOneSpaceOnTheLine) {
    const QByteArray head = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0 ";
    const RichText broken = RichTextReader::read(head + "First\\par Second\\line third\\tab end}");
    const RichText spaced = RichTextReader::read(head + "First Second third end}");
    const RichText joined = RichTextReader::read(head + "FirstSecondthirdend}");
    ASSERT_EQ(broken.text, QStringLiteral("First\rSecond\u2028third\tend"));
    const int space = fonts.makeFont(spaced.formats.at(0)).character(U' ').advance;
    ASSERT_GT(space, 0);

    const QSize wide(400, 40); // one page, and room below the line
    struct {
        const char* name;
        int effect, arabic;
    } const cases[] = {{"pages", 0, 0}, {"strip", 1, 0}, {"one string", 0, 1}};
    for (const auto& c : cases) {
        TextAttributes attributes;
        attributes.effect = c.effect;
        attributes.arabic = c.arabic;
        const std::int64_t width = renderer.measureText(broken, attributes, wide.width());
        // Characters on their own are not kerned, so each break adds exactly one space.
        if (c.arabic == 0) {
            EXPECT_EQ(width, renderer.measureText(joined, attributes, wide.width()) + 3 * space) << c.name;
        }
        EXPECT_EQ(width, renderer.measureText(spaced, attributes, wide.width())) << c.name;
        EXPECT_EQ(render(broken, attributes, wide), render(spaced, attributes, wide)) << c.name;
    }
}

// Colours of the lit pixels.
std::set<QRgb> coloursOf(const QImage& image) {
    std::set<QRgb> out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                out.insert(image.pixel(x, y));
        }
    }
    return out;
}

// Black is dark on the sign: text in the automatic colour (no \cf, \cf0, an index past the table)
// takes the configured colour, red until set. An explicit colour is drawn as it is, whatever the
// setting.
TEST_F(TextRendererTest, AutomaticColourIsTheConfiguredColour) {
    const QByteArray head =
        "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans Mono;}}{\\colortbl;\\red0\\green0\\blue255;}\\f0";
    struct {
        const char* name;
        const char* body;
        bool automatic;
    } const cases[] = {
        {"no \\cf", " MM}", true},
        {"\\cf0", "\\cf1\\cf0 MM}", true},
        {"past the table", "\\cf2 MM}", true},
        {"explicit blue", "\\cf1 MM}", false},
    };
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 255, 0);
    const QRgb blue = qRgb(0, 0, 255);
    for (const auto& c : cases) {
        const RichText text = RichTextReader::read(head + c.body);
        for (const int arabic : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << c.name << " arabic " << arabic);
            TextAttributes attributes;
            attributes.arabic = arabic;
            TextRenderer configured(fonts);
            const QImage unset = render(text, attributes);
            configured.setAutoColor(0x00FF00);
            const int width = configured.measureText(text, attributes, kScreen.width());
            const QImage set = configured.renderText(text, attributes, kScreen, width)->toImage();
            EXPECT_EQ(coloursOf(unset), (std::set<QRgb>{c.automatic ? red : blue}));
            EXPECT_EQ(coloursOf(set), (std::set<QRgb>{c.automatic ? green : blue}));
            if (!c.automatic) {
                EXPECT_EQ(set, unset);
            }
        }
    }
}

// Past the limit the rest of the text is not shaped (its glyphs are never drawn); below it the
// width is the whole text's.
TEST(TextRenderer, MeasuringStopsOnceTheWidthPassesTheLimit) {
    QString distinct;
    for (char16_t c = 0x4E00; c < 0x4E00 + 2000; ++c)
        distinct += QChar(c);
    const RichText text =
        samples::text(distinct, samples::format(QStringLiteral("WenQuanYi Micro Hei"), 240));
    struct {
        const char* name;
        int effect, arabic;
    } const cases[] = {{"pages", 0, 0}, {"strip", 1, 0}, {"one string", 0, 1}};
    for (const auto& c : cases) {
        TextAttributes attributes;
        attributes.effect = c.effect;
        attributes.arabic = c.arabic;
        FontCache all;
        const std::int64_t whole = TextRenderer(all).measureText(text, attributes, kScreen.width());
        ASSERT_GT(whole, 2000 * 10) << c.name;
        EXPECT_GE(all.glyphs().count(), 2000u) << c.name;
        for (const std::int64_t limit : {whole, whole - 1, whole + 1})
            EXPECT_EQ(TextRenderer(all).measureText(text, attributes, kScreen.width(), limit), whole)
                << c.name;

        FontCache few;
        const std::int64_t start = TextRenderer(few).measureText(text, attributes, kScreen.width(), 100);
        EXPECT_GT(start, 100) << c.name;
        EXPECT_LT(start, 100 + kScreen.width()) << c.name;
        EXPECT_LT(few.glyphs().count(), 20u) << c.name;
    }
}

} // namespace

// Pages that keep words: a word that fits on a page never straddles two, a wider one is cut as
// before, and a space at a page's end does not open the next page with a blank. Six monospaced
// cells to a page.
TEST_F(TextRendererTest, KeptWordsStartAPageOfTheirOwnWhenTheyDoNotFitTheRest) {
    const int a = monoAdvance();
    ASSERT_GT(a, 0);
    const int screenWidth = 6 * a;
    struct Case {
        const char* text;
        int fillCells; // the width in cells, pages filled
        int keepCells; // and keeping words
    };
    const Case cases[] = {
        {"ab cd", 5, 5},
        {"abc defgh", 9, 11},
        {"abcdefghij kl", 13, 14},
        {"abcdef gh", 9, 8},
    };
    TextAttributes attributes;
    for (const Case& c : cases) {
        const RichText text = samples::text(QString::fromLatin1(c.text), mono());
        renderer.setKeepWords(false);
        EXPECT_EQ(renderer.measureText(text, attributes, screenWidth), c.fillCells * a) << c.text;
        renderer.setKeepWords(true);
        EXPECT_EQ(renderer.measureText(text, attributes, screenWidth), c.keepCells * a) << c.text;
    }
    // The second word is drawn whole on the second page, where it was measured.
    // Capitals: no descender moves the line from where the underline is looked for.
    const RichText text = samples::text(QStringLiteral("ABC DEFGH"), mono(240, true));
    attributes.yOffset = underlineOffset();
    const QImage image = render(text, attributes, QSize(screenWidth, 16));
    const std::set<int> lit = litColumns(image, 12);
    for (const int x : range(6 * a, 11 * a))
        EXPECT_TRUE(lit.contains(x)) << x;
    for (const int x : range(4 * a, 6 * a))
        EXPECT_FALSE(lit.contains(x)) << x;
}
