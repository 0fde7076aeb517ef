/*
 * Tests how FontCache turns a format into a font: the twip height becomes a pixel em, the
 * requested name becomes an installed family or the sans-serif fallback, formats differing only in
 * colour or underline share one face, and bold or italic is synthesised only when the family lacks
 * that face. Each test builds its own FontCache and asks it for fonts through makeFont.
 * FontMatcher is queried directly only to show that the missing names match nothing on their own.
 */
#include "text/FontCache.h"
#include "text/FontFace.h"
#include "text/FontMatcher.h"

#include "TextSamples.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using samples::format;

// The table pins emOf to integer division that truncates toward zero (200 gives 13, 14 gives 0,
// -20 gives -1), with any result above 256 held at 256 (3855 would otherwise give 257).
TEST(FontCache, EmIsTwipsOverFifteen) {
    FontCache fonts;
    struct {
        int twips, em;
    } const cases[] = {
        {240, 16},
        {180, 12},
        {200, 13},
        {224, 14},
        {14, 0},
        {-20, -1},
        // Larger sizes draw at the cap; rich text states up to 327,670 twips.
        {3854, 256},
        {3855, 256},
        {4000, 256},
        {327'670, 256},
        {std::numeric_limits<int>::max(), 256},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontCache::emOf(c.twips), c.em) << c.twips;
        const Font font = fonts.makeFont(format(QStringLiteral("DejaVu Sans"), c.twips));
        // An em of zero or less yields a null font, and the else branch checks that a null font
        // measures "abc" as zero width rather than failing.
        if (c.em > 0) {
            ASSERT_FALSE(font.isNull()) << c.twips;
            EXPECT_EQ(font.face()->em(), c.em) << c.twips;
        } else {
            // Too small to draw: no width, no pixels.
            EXPECT_TRUE(font.isNull()) << c.twips;
            EXPECT_EQ(font.advance(QStringLiteral("abc")), 0);
        }
    }
}

TEST(FontCache, FacesComeFromTheFamilyOrTheSansSerifMatch) {
    FontCache fonts;
    // The family a plain sans-serif request resolves to on this machine is the expected answer for
    // unknown, empty and SimSun names, so the test does not hardcode it.
    const QString sansSerif = fonts.makeFont(format(QStringLiteral("sans-serif"), 240)).face()->familyName();
    ASSERT_FALSE(sansSerif.isEmpty());
    struct {
        const char* requested;
        QString family;
    } const cases[] = {
        {"DejaVu Sans Mono", QStringLiteral("DejaVu Sans Mono")},
        {"dejavu sans mono", QStringLiteral("DejaVu Sans Mono")},
        {"Arial", QStringLiteral("Liberation Sans")}, // the configuration's stand-in
        {"WenQuanYi Micro Hei", QStringLiteral("WenQuanYi Micro Hei")},
        {"No Such Face", sansSerif},
        {"", sansSerif},
        // fontconfig's own default for SimSun is a serif face; a missing face must be sans-serif.
        {"SimSun", sansSerif},
    };
    for (const auto& c : cases) {
        const Font font = fonts.makeFont(format(QString::fromUtf8(c.requested), 240));
        ASSERT_FALSE(font.isNull()) << c.requested;
        EXPECT_EQ(font.face()->familyName(), c.family) << c.requested;
    }
    // The matcher finds nothing for these names, yet makeFont gave them the sans-serif face above,
    // so that face is not the matcher's own answer for them.
    EXPECT_FALSE(FontMatcher::matchFamily(QStringLiteral("No Such Face"), false, false, 16));
    EXPECT_FALSE(FontMatcher::matchFamily(QStringLiteral("SimSun"), false, false, 16));
}

TEST(FontCache, SharesFacesBetweenFormatsOfOneLook) {
    FontCache fonts;
    const CharFormat plain = format(QStringLiteral("DejaVu Sans"), 240);
    CharFormat other = plain;
    other.color = 0x00FF00;
    other.underline = true;
    const Font a = fonts.makeFont(plain);
    const Font b = fonts.makeFont(other);
    // Colour and underline live on the Font, not the face: both fonts share one face pointer yet
    // report their own underline, while a different size (180 twips) gets a separate face.
    EXPECT_EQ(a.face(), b.face());
    EXPECT_FALSE(a.underline());
    EXPECT_TRUE(b.underline());
    EXPECT_NE(fonts.makeFont(format(QStringLiteral("DejaVu Sans"), 180)).face(), a.face());
    // A missing face and the sans-serif family open the same file once.
    EXPECT_EQ(fonts.makeFont(format(QStringLiteral("Missing One"), 240)).face(),
              fonts.makeFont(format(QStringLiteral("Missing Two"), 240)).face());
}

TEST(FontCache, BoldAndItalicAreSynthesisedOnlyWhenTheFamilyLacksThem) {
    FontCache fonts;
    const QString dejaVu = QStringLiteral("DejaVu Sans");
    const QString wenQuanYi = QStringLiteral("WenQuanYi Micro Hei"); // one regular face only
    // DejaVu Sans has a real bold face, so its bold font needs no emboldening.
    EXPECT_EQ(fonts.makeFont(format(dejaVu, 240, 0xFF, false, true)).face()->emboldening(), 0);

    const Font regular = fonts.makeFont(format(wenQuanYi, 240));
    const Font bold = fonts.makeFont(format(wenQuanYi, 240, 0xFF, false, true));
    const Font italic = fonts.makeFont(format(wenQuanYi, 240, 0xFF, false, false, true));
    // Synthetic bold widens each advance by exactly the emboldening amount, which the next check
    // confirms on 'l'.
    ASSERT_GT(bold.face()->emboldening(), 0);
    EXPECT_EQ(bold.advance(QStringLiteral("l")),
              regular.advance(QStringLiteral("l")) + bold.face()->emboldening());

    // The slanted 'l' leans right: its top row starts further right than its bottom row.
    const auto leftmostInk = [](FontFace& face, const ShapedText& shaped, bool top) {
        const GlyphBitmap& glyph = face.glyph(shaped.glyphs.at(0).index);
        const int row = top ? 0 : glyph.rows - 1;
        for (int x = 0; x < glyph.width; ++x) {
            if (glyph.isSet(x, row))
                return glyph.left + x;
        }
        return -1000;
    };
    const ShapedText& upright = regular.character(U'l');
    const ShapedText& slanted = italic.character(U'l');
    EXPECT_EQ(leftmostInk(*regular.face(), upright, true), leftmostInk(*regular.face(), upright, false));
    // The "+ 1" demands a lean of at least two pixels, so a one-pixel rounding difference does not
    // pass as a slant.
    EXPECT_GT(leftmostInk(*italic.face(), slanted, true), leftmostInk(*italic.face(), slanted, false) + 1);
}

} // namespace
