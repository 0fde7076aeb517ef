#include "text/FontCache.h"
#include "text/FontFace.h"
#include "text/PreviewRenderer.h"
#include "text/StyledText.h"
#include "text/TextRenderer.h"

#include "TextSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using samples::format;
using samples::litColumns;

const QString kMarhaba = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
const QString kShalom = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
// Liberation Mono has Hebrew and gives every glyph one advance.
const QString kMonoHebrew = QStringLiteral("Liberation Mono");

constexpr QSize kScreen(64, 16);

TextAttributes layout(int effect, int arabic, int yOffset = 12) {
    TextAttributes out;
    out.effect = effect;
    out.arabic = arabic;
    out.yOffset = yOffset;
    return out;
}

std::vector<std::uint32_t> glyphIndices(const ShapedText& shaped) {
    std::vector<std::uint32_t> out;
    for (const PlacedGlyph& glyph : shaped.glyphs)
        out.push_back(glyph.index);
    return out;
}

class BidiTextTest : public ::testing::Test {
protected:
    QImage render(const RichText& text, const TextAttributes& attributes, QSize screen = kScreen) {
        const int width = renderer.measureText(text, attributes, screen.width());
        return renderer.renderText(text, attributes, screen, width)->toImage();
    }

    // The glyph of `c` shaped alone, unjoined.
    std::uint32_t isolated(const CharFormat& f, char32_t c) {
        return fonts.makeFont(f).character(c).glyphs.at(0).index;
    }

    FontCache fonts;
    TextRenderer renderer{fonts};
    PreviewRenderer preview{fonts};
};

// Typed without the tick, an Arabic or a Hebrew word is one shaped run read from the right: it
// draws as the ticked one-string item in every layout, and the preview shows the card's first
// screen.
TEST_F(BidiTextTest, RightToLeftWordsWithoutTheTickAreShapedRuns) {
    const struct {
        const char* name;
        QString word;
        CharFormat format;
        bool joins;
    } cases[] = {
        {"Arabic", kMarhaba, format(QStringLiteral("Noto Sans Arabic"), 240), true},
        {"Arabic, bold DejaVu", kMarhaba, format(QStringLiteral("DejaVu Sans"), 240, 0x00FF00, true, true),
         true},
        {"Hebrew", kShalom, format(QStringLiteral("DejaVu Sans"), 240), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RichText text = samples::text(c.word, c.format);
        const StyledText styled(text, fonts, TextLayout(0));
        ASSERT_EQ(styled.characters().size(), 1u);
        const std::vector<std::uint32_t> glyphs = glyphIndices(*styled.characters()[0].shaped);
        ASSERT_EQ(glyphs.size(), static_cast<std::size_t>(c.word.size()));
        for (qsizetype i = 0; i < c.word.size(); ++i) {
            // The first letter typed is drawn rightmost; Arabic letters take their joined forms.
            const std::uint32_t alone = isolated(c.format, c.word[i].unicode());
            const std::uint32_t drawn = glyphs[glyphs.size() - 1 - static_cast<std::size_t>(i)];
            if (c.joins) {
                EXPECT_NE(drawn, alone) << "letter " << i;
            } else {
                EXPECT_EQ(drawn, alone) << "letter " << i;
            }
        }
        for (const int effect : {0, 1}) {
            const QImage plain = render(text, layout(effect, 0));
            EXPECT_EQ(plain, render(text, layout(effect, 1))) << "effect " << effect;
            ASSERT_LE(plain.width(), kScreen.width());
            const QImage shown = preview.renderPreview(text, layout(effect, 0), kScreen);
            EXPECT_EQ(shown.copy(0, 0, plain.width(), kScreen.height()), plain) << "effect " << effect;
        }
    }
}

// Left-to-right characters keep their own cells in typing order; a right-to-left run (with the
// spaces the algorithm gives it) is one unit read from the right, and a number stays in reading
// order where the algorithm puts it.
TEST_F(BidiTextTest, MixedLinesFollowTheBidirectionalAlgorithm) {
    const CharFormat mono = format(kMonoHebrew, 180);
    const QString olam = QStringLiteral("\u05E2\u05D5\u05DC\u05DD");
    const struct {
        QString line;
        std::vector<QString> units; // left to right on screen; a run in typing order
    } cases[] = {
        {QStringLiteral("abc ") + kShalom + QStringLiteral(" 123"),
         {"a", "b", "c", " ", "1", "2", "3", kShalom + QStringLiteral(" ")}},
        {kShalom + QStringLiteral(" 123 ") + olam,
         {QStringLiteral(" ") + olam, "1", "2", "3", kShalom + QStringLiteral(" ")}},
    };
    const Font font = fonts.makeFont(mono);
    const std::int64_t a = font.character(U'a').advance;
    ASSERT_GT(a, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const RichText text = samples::text(c.line, mono);
        const StyledText styled(text, fonts, TextLayout(0));
        ASSERT_EQ(styled.characters().size(), c.units.size());
        std::int64_t column = 0;
        for (std::size_t u = 0; u < c.units.size(); ++u) {
            const StyledText::Character& unit = styled.characters()[u];
            const QString& expected = c.units[u];
            EXPECT_EQ(unit.column, column) << "unit " << u;
            EXPECT_EQ(unit.shaped->advance, expected.size() * a) << "unit " << u;
            column += unit.shaped->advance;
            if (expected.size() == 1) {
                EXPECT_EQ(unit.shaped, &font.character(expected[0].unicode())) << "unit " << u;
                continue;
            }
            std::vector<std::uint32_t> reversed;
            for (qsizetype i = expected.size(); i-- > 0;)
                reversed.push_back(isolated(mono, expected[i].unicode()));
            EXPECT_EQ(glyphIndices(*unit.shaped), reversed) << "unit " << u;
        }
    }

    // Page filling never splits a run: "abc 123" fills most of the first page, the Hebrew run
    // with its space starts the second.
    const RichText text = samples::text(cases[0].line, mono);
    ASSERT_LE(7 * a, kScreen.width());
    ASSERT_GT(12 * a, kScreen.width());
    EXPECT_EQ(renderer.measureText(text, layout(0, 0), kScreen.width()), kScreen.width() + 5 * a);
    const QImage image = render(text, layout(0, 0));
    std::set<int> lit;
    for (int y = 0; y < image.height(); ++y)
        lit.merge(litColumns(image, y));
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(std::count_if(lit.begin(), lit.end(), [&](int x) { return x >= 7 * a && x < kScreen.width(); }),
              0);
    EXPECT_GE(*lit.rbegin(), kScreen.width() + 4 * a);
}

// A colour change inside an Arabic word splits the run by format, yet every letter keeps the
// form it takes in the whole word, and the part typed first is the right one.
TEST_F(BidiTextTest, AFormatChangeInsideARunKeepsTheLettersJoined) {
    const CharFormat red = format(QStringLiteral("Noto Sans Arabic"), 240, 0x0000FF);
    const CharFormat green = format(QStringLiteral("Noto Sans Arabic"), 240, 0x00FF00);
    RichText text = samples::text(kMarhaba.left(2), red);
    samples::append(text, kMarhaba.mid(2), green);

    const StyledText whole(samples::text(kMarhaba, red), fonts, TextLayout(0));
    const StyledText split(text, fonts, TextLayout(0));
    ASSERT_EQ(split.characters().size(), 2u);
    EXPECT_EQ(split.characters()[0].color, qRgb(0, 255, 0));
    EXPECT_EQ(split.characters()[1].color, qRgb(255, 0, 0));
    std::vector<std::uint32_t> joined = glyphIndices(*split.characters()[0].shaped);
    const std::vector<std::uint32_t> right = glyphIndices(*split.characters()[1].shaped);
    joined.insert(joined.end(), right.begin(), right.end());
    EXPECT_EQ(joined, glyphIndices(*whole.characters().at(0).shaped));
}

// Characters the Arabic face lacks (Chinese, an emoji) come from faces that have them, with or
// without the tick: no missing-glyph box. With the tick the line reads from the right, so the
// Arabic word typed first stands rightmost.
TEST_F(BidiTextTest, ChineseAndEmojiInArabicTextTakeFallbackFaces) {
    const CharFormat arabic = format(QStringLiteral("Noto Sans Arabic"), 240);
    const RichText text = samples::text(
        kMarhaba + QStringLiteral(" \u4E2D\u6587 ") + QString::fromUcs4(U"\U0001F600", 1), arabic);
    const Font font = fonts.makeFont(arabic);
    for (const char32_t c : {U'\u4E2D', U'\U0001F600'})
        ASSERT_FALSE(font.face()->hasGlyph(c));

    const ShapedText ticked = StyledText::oneString(text, fonts, ShapedText::kNoLimit);
    std::set<FontFace*> faces;
    std::int64_t lastOther = -1;
    std::int64_t firstArabic = ticked.advance;
    for (const PlacedGlyph& glyph : ticked.glyphs) {
        EXPECT_NE(glyph.index, 0u) << "a missing-glyph box";
        faces.insert(glyph.face);
        if (glyph.face == font.face() && glyph.index != isolated(arabic, U' '))
            firstArabic = std::min(firstArabic, glyph.x);
        else if (glyph.face != font.face())
            lastOther = std::max(lastOther, glyph.x);
    }
    EXPECT_GE(faces.size(), 3u) << "own face, a Chinese face and an emoji face";
    EXPECT_LT(lastOther, firstArabic);

    const StyledText plain(text, fonts, TextLayout(0));
    for (const StyledText::Character& unit : plain.characters()) {
        for (const PlacedGlyph& glyph : unit.shaped->glyphs)
            EXPECT_NE(glyph.index, 0u) << "a missing-glyph box at column " << unit.column;
    }
    for (const int arabicFlag : {0, 1}) {
        const QImage image = render(text, layout(1, arabicFlag, 9), QSize(200, 32));
        std::set<int> lit;
        for (int y = 0; y < image.height(); ++y)
            lit.merge(litColumns(image, y));
        EXPECT_GT(lit.size(), 40u) << "arabic " << arabicFlag;
    }
}

} // namespace
