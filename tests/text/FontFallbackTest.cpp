#include "text/FontCache.h"
#include "text/FontFace.h"
#include "text/TextRenderer.h"

#include "TextSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using samples::format;
using samples::litColumns;
using samples::range;

const QString kArabicFace = QStringLiteral("Noto Sans Arabic"); // no Latin letters
const QString kWenQuanYi = QStringLiteral("WenQuanYi Micro Hei");
const QString kChinese = QStringLiteral("\u4E2D\u6587\u5B57");
const QString kMarhaba = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");

// Cell tops on row 9 of a 48-row screen: room above and below for either face's ink.
constexpr QSize kTall(64, 48);
constexpr int kTop = 9;

TextAttributes layout(int effect, int arabic, int yOffset = kTop + 9) {
    TextAttributes out;
    out.effect = effect;
    out.arabic = arabic;
    out.yOffset = yOffset;
    return out;
}

std::vector<const PlacedGlyph*> glyphsOf(const ShapedText& shaped, const FontFace* face) {
    std::vector<const PlacedGlyph*> out;
    for (const PlacedGlyph& glyph : shaped.glyphs) {
        if (glyph.face == face)
            out.push_back(&glyph);
    }
    return out;
}

class FontFallbackTest : public ::testing::Test {
protected:
    QImage render(const RichText& text, const TextAttributes& attributes, QSize screen = kTall) {
        const int width = renderer.measureText(text, attributes, screen.width());
        return renderer.renderText(text, attributes, screen, width)->toImage();
    }

    FontCache fonts;
    TextRenderer renderer{fonts};
};

// A WordPad file names a Chinese face Linux lacks: the characters look exactly as in a face that
// has them, in the weight and slant asked for, only moved onto the stand-in face's baseline.
TEST_F(FontFallbackTest, ChineseInAMissingFaceIsDrawnByAFaceThatHasIt) {
    for (const QString& family : {QStringLiteral("SimSun"), QStringLiteral("\u5B8B\u4F53")}) {
        for (const auto& [bold, italic] : {std::pair{false, false}, {true, false}, {false, true}}) {
            const CharFormat missing = format(family, 240, 0x0000FF, false, bold, italic);
            const CharFormat direct = format(kWenQuanYi, 240, 0x0000FF, false, bold, italic);
            const Font font = fonts.makeFont(missing);
            ASSERT_FALSE(font.face()->hasGlyph(U'\u4E2D')) << "the stand-in face has Chinese";
            const int rise = font.ascent() - fonts.makeFont(direct).ascent();
            const std::string look = family.toStdString() + (bold ? " bold" : "") + (italic ? " italic" : "");

            for (const auto& [effect, arabic] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
                const QImage drawn = render(samples::text(kChinese, missing), layout(effect, arabic));
                const QImage expected = render(samples::text(kChinese, direct), layout(effect, arabic));
                ASSERT_EQ(drawn.width(), expected.width()) << look;
                EXPECT_EQ(drawn, samples::shifted(expected, rise)) << look << " effect " << effect;
                EXPECT_GT(litColumns(drawn, kTop + font.ascent() - 5).size(), 6u) << look;
            }
        }
    }
}

// With a left-to-right base the first Arabic word is leftmost, read right to left, then the Latin
// word and the number in reading order, then the second Arabic word.
TEST_F(FontFallbackTest, LatinInARightToLeftItemComesFromAFaceThatHasIt) {
    const Font font = fonts.makeFont(format(kArabicFace, 240));
    ASSERT_FALSE(font.face()->hasGlyph(U'a'));
    ASSERT_TRUE(font.face()->hasGlyph(U'2'));
    const ShapedText word = font.shape(kMarhaba);
    const ShapedText number = font.shape(QStringLiteral(" 2024 "));
    const ShapedText line = font.shape(kMarhaba + QStringLiteral(" abc 2024 ") + kMarhaba);

    for (const PlacedGlyph& glyph : line.glyphs) {
        ASSERT_NE(glyph.face, nullptr);
        EXPECT_NE(glyph.index, 0u) << "a missing-glyph box";
    }
    const auto isOwn = [&](const PlacedGlyph& glyph) { return glyph.face == font.face(); };
    const auto latin = std::find_if_not(line.glyphs.begin(), line.glyphs.end(), isOwn);
    ASSERT_NE(latin, line.glyphs.end());
    FontFace* stand = latin->face;
    ASSERT_EQ(glyphsOf(line, stand).size(), 3u);
    const std::size_t at = static_cast<std::size_t>(latin - line.glyphs.begin());
    ASSERT_EQ(at, word.glyphs.size() + 1); // after the word and its space

    // The Arabic word and the number keep their own face's glyphs, in place.
    for (std::size_t i = 0; i < word.glyphs.size(); ++i) {
        EXPECT_EQ(line.glyphs[i].index, word.glyphs[i].index);
        EXPECT_EQ(line.glyphs[i].x, word.glyphs[i].x);
    }
    ASSERT_GE(line.glyphs.size(), at + 3 + number.glyphs.size());
    for (std::size_t i = 0; i < number.glyphs.size(); ++i) {
        EXPECT_TRUE(isOwn(line.glyphs[at + 3 + i]));
        EXPECT_EQ(line.glyphs[at + 3 + i].index, number.glyphs[i].index);
    }
    for (int i = 0; i < 3; ++i) {
        const PlacedGlyph& letter = line.glyphs[at + static_cast<std::size_t>(i)];
        EXPECT_EQ(letter.index, stand->character(U'a' + static_cast<char32_t>(i)).glyphs.at(0).index);
        if (i > 0) {
            EXPECT_GT(letter.x, line.glyphs[at + static_cast<std::size_t>(i) - 1].x);
        }
    }
}

TEST_F(FontFallbackTest, RightToLeftRunsKeepTheirOrderAcrossFaces) {
    // Arabic then Hebrew, which the Arabic face lacks: one right-to-left run in two faces, so the
    // Hebrew letters stand left of the Arabic ones, the first of them rightmost.
    const Font font = fonts.makeFont(format(kArabicFace, 240));
    ASSERT_FALSE(font.face()->hasGlyph(U'\u05D0'));
    const ShapedText line = font.shape(QStringLiteral("\u0645\u0631 \u05D0\u05D1\u05D2"));
    const auto own = glyphsOf(line, font.face());
    ASSERT_FALSE(own.empty());
    FontFace* hebrewFace = line.glyphs.front().face;
    ASSERT_NE(hebrewFace, font.face());
    const auto hebrew = glyphsOf(line, hebrewFace);
    ASSERT_EQ(hebrew.size(), 3u);
    for (std::size_t i = 0; i < hebrew.size(); ++i) {
        EXPECT_NE(hebrew[i]->index, 0u);
        EXPECT_EQ(hebrew[i]->index,
                  hebrewFace->character(U'\u05D2' - static_cast<char32_t>(i)).glyphs.at(0).index);
        EXPECT_LT(hebrew[i]->x, own.front()->x);
    }
}

// A stand-in face keeps the format's weight and slant: the other family's real bold face where it
// has one, and where the family's face for the look lacks the character (DejaVu Sans has no
// Arabic in its oblique faces), its closest face that has it, slanted.
TEST_F(FontFallbackTest, StandInsKeepTheWeightAndSlant) {
    const CharFormat arabicBold = format(kArabicFace, 240, 0x0000FF, false, true);
    FontFace& latin = *fonts.makeFont(arabicBold).character(U'a').glyphs.at(0).face;
    EXPECT_NE(&latin, fonts.makeFont(arabicBold).face());
    EXPECT_EQ(latin.emboldening(), 0);
    EXPECT_EQ(&latin, fonts.makeFont(format(latin.familyName(), 240, 0x0000FF, false, true)).face());

    const QString dejaVu = QStringLiteral("DejaVu Sans");
    const Font boldItalic = fonts.makeFont(format(dejaVu, 240, 0x0000FF, false, true, true));
    const Font bold = fonts.makeFont(format(dejaVu, 240, 0x0000FF, false, true));
    ASSERT_FALSE(boldItalic.face()->hasGlyph(U'\u0628'));
    ASSERT_TRUE(bold.face()->hasGlyph(U'\u0628'));
    const ShapedText& beh = boldItalic.character(U'\u0628');
    FontFace* slanted = beh.glyphs.at(0).face;
    EXPECT_EQ(slanted->familyName(), dejaVu);
    EXPECT_EQ(slanted->emboldening(), 0);
    EXPECT_NE(slanted, bold.face());
    EXPECT_EQ(beh.advance, bold.character(U'\u0628').advance);
}

// The cell, baseline and underline are the format's own face's, whichever face draws a glyph, so
// what precedes a fallback glyph is drawn exactly as without it.
TEST_F(FontFallbackTest, FallbackGlyphsKeepTheOwnFacesCell) {
    const CharFormat arabic = format(kArabicFace, 240, 0x0000FF, true);
    const CharFormat missing = format(QStringLiteral("SimSun"), 240, 0x00FF00, true);
    struct {
        RichText before, with;
        int arabic;
        CharFormat own;
    } const cases[] = {
        // A right-to-left item reads from the right: what follows the word stands left of it.
        {samples::text(kMarhaba, arabic), samples::text(QStringLiteral("\u4E2Dz ") + kMarhaba, arabic), 1,
         arabic},
        {samples::text(QStringLiteral("Ag"), missing), samples::text(QStringLiteral("Ag\u4E2D"), missing), 0,
         missing},
    };
    for (const auto& c : cases) {
        const QImage before = render(c.before, layout(1, c.arabic));
        const QImage with = render(c.with, layout(1, c.arabic));
        ASSERT_GT(with.width(), before.width());
        EXPECT_EQ(with.copy(0, 0, before.width(), kTall.height()), before) << c.arabic;
        const Font font = fonts.makeFont(c.own);
        const int underline = kTop + font.ascent() + font.face()->underlineTop();
        EXPECT_EQ(litColumns(with, underline), range(0, with.width())) << c.arabic;
    }
}

// Measuring and drawing agree on every fallback glyph: the strip is the characters drawn alone,
// side by side, and the last cell's underline ends at the measured width.
TEST_F(FontFallbackTest, MeasuringAgreesWithDrawingForMixedText) {
    RichText text =
        samples::text(QStringLiteral("Zh\u4E2D"), format(QStringLiteral("SimSun"), 270, 0x0000FF));
    samples::append(text, QStringLiteral("a\u0628b"), format(kArabicFace, 200, 0x00FF00, false, true));
    samples::append(text, QStringLiteral("\u6587x"), format(QStringLiteral("DejaVu Serif"), 180, 0xFF0000));
    samples::append(text, QStringLiteral("\u0645"), format(kWenQuanYi, 240, 0xFFFFFF, false, true));

    const int width = renderer.measureText(text, layout(1, 0), kTall.width());
    const QImage strip = render(text, layout(1, 0));
    ASSERT_EQ(strip.width(), width);
    int x = 0;
    for (qsizetype i = 0; i < text.text.size(); ++i) {
        const RichText alone = samples::text(text.text.mid(i, 1), text.formats[static_cast<std::size_t>(i)]);
        const QImage one = render(alone, layout(1, 0));
        EXPECT_EQ(strip.copy(x, 0, one.width(), kTall.height()), one) << "character " << i;
        x += one.width();
    }
    EXPECT_EQ(x, width);

    for (CharFormat& f : text.formats)
        f.underline = true;
    for (const auto& [effect, arabic] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
        const int measured = renderer.measureText(text, layout(effect, arabic), kTall.width());
        const QImage image = render(text, layout(effect, arabic));
        ASSERT_EQ(image.width(), measured);
        // A right-to-left item is one string in the first character's font.
        const Font last = fonts.makeFont(arabic != 0 ? text.formats.front() : text.formats.back());
        const std::set<int> underline = litColumns(image, kTop + last.ascent() + last.face()->underlineTop());
        ASSERT_FALSE(underline.empty());
        EXPECT_EQ(*underline.rbegin(), measured - 1) << effect << arabic;
        if (arabic != 0) {
            EXPECT_EQ(underline, range(0, measured));
        }
    }
}

// Characters no face has, controls and format characters stay with the face, as before.
TEST_F(FontFallbackTest, CharactersNothingDrawsStayWithTheFace) {
    const Font font = fonts.makeFont(samples::mono());
    for (const char32_t c : {U'\u0378', U'\r', U'\u200D', U'\U0010FFFD'}) {
        ASSERT_FALSE(font.face()->hasGlyph(c)) << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(&font.character(c), &font.face()->character(c)) << std::hex << static_cast<unsigned>(c);
    }
}

} // namespace
