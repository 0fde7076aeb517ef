#include "text/FontCache.h"
#include "text/FontFace.h"
#include "text/TextRenderer.h"

#include "TextSamples.h"

#include <gtest/gtest.h>

namespace {

using samples::format;

TEST(TextShaper, ArabicJoinsAndRunsRightToLeft) {
    FontCache fonts;
    const Font font = fonts.makeFont(format(QStringLiteral("Noto Sans Arabic"), 240));
    const QString beh = QStringLiteral("\u0628");
    const std::uint32_t isolated = font.character(U'\u0628').glyphs.at(0).index;

    const ShapedText word = font.shape(beh + beh + beh);
    ASSERT_EQ(word.glyphs.size(), 3u);
    // Left to right on screen: final, medial, initial form, none of them the isolated one.
    std::set<std::uint32_t> forms;
    for (const PlacedGlyph& glyph : word.glyphs) {
        EXPECT_NE(glyph.index, isolated);
        forms.insert(glyph.index);
    }
    EXPECT_EQ(forms.size(), 3u);
    EXPECT_EQ(font.shape(beh + beh).glyphs.back().index, word.glyphs.back().index); // initial form rightmost
    EXPECT_LT(word.glyphs[0].x, word.glyphs[2].x);

    // With a left-to-right base, Latin before Arabic stays on the left, the Arabic word reversed.
    const QString mixed = QStringLiteral("ab ") + QStringLiteral("\u0628\u062A");
    const ShapedText line = font.shape(mixed);
    ASSERT_EQ(line.glyphs.size(), 5u);
    const std::uint32_t a = font.character(U'a').glyphs.at(0).index;
    EXPECT_EQ(line.glyphs[0].index, a);
    EXPECT_EQ(line.glyphs[3].index, font.shape(QStringLiteral("\u0628\u062A")).glyphs[0].index);
    EXPECT_EQ(line.advance,
              font.advance(QStringLiteral("ab ")) + font.advance(QStringLiteral("\u0628\u062A")));
}

TEST(TextShaper, DrawsCjkAndSupplementaryCharacters) {
    FontCache fonts;
    const Font cjk = fonts.makeFont(format(QStringLiteral("WenQuanYi Micro Hei"), 240));
    for (const char32_t c : {U'\u4E2D', U'\u6587'}) {
        const ShapedText& shaped = cjk.character(c);
        ASSERT_EQ(shaped.glyphs.size(), 1u);
        EXPECT_NE(shaped.glyphs[0].index, 0u); // not the missing-glyph box
        EXPECT_GT(shaped.inkRight, shaped.inkLeft);
        EXPECT_GE(shaped.advance, 14);
    }

    // U+1D400 is one glyph; each half of its surrogate pair alone is only a replacement.
    const Font math = fonts.makeFont(format(QStringLiteral("Noto Sans Math"), 240));
    const ShapedText& letter = math.character(U'\U0001D400');
    ASSERT_EQ(letter.glyphs.size(), 1u);
    EXPECT_NE(letter.glyphs[0].index, 0u);
    EXPECT_EQ(math.shape(QString::fromUcs4(U"\U0001D400", 1)).glyphs.at(0).index, letter.glyphs[0].index);

    // In a text item the pair is one character of the layout.
    TextRenderer renderer(fonts);
    TextAttributes continuous;
    continuous.effect = 1;
    const RichText text =
        samples::text(QString::fromUcs4(U"\U0001D400x", 2), format(QStringLiteral("Noto Sans Math"), 240));
    ASSERT_EQ(text.text.size(), 3);
    EXPECT_EQ(renderer.measureText(text, continuous, 64), letter.advance + math.character(U'x').advance);
}

// A right-to-left item is shaped as one string; 250,000 characters at the largest em pass 2^31
// in HarfBuzz's 26.6 units, and the pen must not overflow. A limit stops right after passing it.
TEST(TextShaper, AWholeStringIsMeasuredPast32BitsOrUpToALimit) {
    FontCache fonts;
    const Font font = fonts.makeFont(samples::mono(FontCache::kMaxEm * 15));
    const std::int64_t a = font.character(U'M').advance;
    ASSERT_GT(a, 100);
    const int count = 250'000;
    const QString text(count, QLatin1Char('M'));

    const ShapedText line = font.shape(text);
    EXPECT_EQ(line.advance, count * a);
    EXPECT_GT(line.advance * 64, std::int64_t{1} << 31);
    ASSERT_EQ(line.glyphs.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(line.glyphs.back().x, (count - 1) * a);

    const std::int64_t limit = 1000;
    const ShapedText start = font.shape(text, limit);
    EXPECT_EQ(static_cast<std::int64_t>(start.glyphs.size()), limit / a + 1);
    EXPECT_EQ(start.advance, (limit / a + 1) * a);
    EXPECT_EQ(font.shape(text, line.advance).advance, line.advance); // a limit never reached
}

} // namespace
