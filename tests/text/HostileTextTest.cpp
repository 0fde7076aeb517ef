#include "richtext/RichTextReader.h"
#include "text/FontCache.h"
#include "text/FontFace.h"
#include "text/PreviewRenderer.h"
#include "text/TextRenderer.h"

#include "TextSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using samples::litColumns;

constexpr QSize kScreen(384, 16);
// The widest text a full-colour 16 x 384 screen can hold: 2,719 pages of 768 bytes.
constexpr std::int64_t kCardLimit = 2719 * 384;

// Rich text at the largest size it can state (21,844 pixels), `count` distinct characters from
// `first` on, in a face that lacks most of them.
QByteArray hostileRtf(char32_t first, int count) {
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs32767 ";
    char32_t c = first;
    for (int i = 0; i < count; ++i, ++c) {
        if (c >= 0xD800 && c < 0xE000)
            c = 0xE000;
        const QString units = QString::fromUcs4(&c, 1);
        for (const QChar unit : units)
            out += "\\u" + QByteArray::number(static_cast<qint16>(unit.unicode())) + '?';
    }
    return out + '}';
}

QImage firstPage(TextBitmap& bitmap) {
    QImage page(kScreen, QImage::Format_RGB32);
    page.fill(Qt::magenta);
    for (int y = 0; y < kScreen.height(); ++y)
        bitmap.readRow(y, 0, std::min(kScreen.width(), bitmap.width()),
                       reinterpret_cast<QRgb*>(page.scanLine(y)));
    return page;
}

// Measuring such a text for the card stops at what the card can hold; its first pages and the
// preview draw from the few characters before that, with the glyphs kept within their budget.
// Unbounded, each distinct character cost tens of megabytes and the columns overflowed.
TEST(HostileText, TheLargestSizeWithManyDistinctCharactersStaysBounded) {
    constexpr std::size_t kBudget = std::size_t{4} << 20;
    struct {
        const char* name;
        char32_t first;
        int effect, arabic;
    } const cases[] = {
        {"pages", U'\u4E00', 0, 0},
        {"strip", U'\u4E00', 1, 0},
        {"right to left", U'\u0600', 0, 1},
        {"right-to-left runs", U'\u0600', 0, 0},
    };
    for (const auto& c : cases) {
        const RichText text = RichTextReader::read(hostileRtf(c.first, 20'000));
        ASSERT_GE(text.text.size(), 20'000) << c.name;
        ASSERT_EQ(text.formats.front().heightTwips, 327'670) << c.name;
        FontCache fonts(kBudget);
        TextRenderer renderer(fonts);
        TextAttributes attributes;
        attributes.effect = c.effect;
        attributes.arabic = c.arabic;

        const std::int64_t width = renderer.measureText(text, attributes, kScreen.width(), kCardLimit);
        EXPECT_GT(width, kCardLimit) << c.name;
        EXPECT_LT(width, kCardLimit + kScreen.width() + 8 * FontCache::kMaxEm) << c.name;
        EXPECT_LE(fonts.glyphs().bytes(), kBudget) << c.name;

        const auto bitmap = renderer.renderText(text, attributes, kScreen, static_cast<int>(width));
        ASSERT_EQ(bitmap->width(), width);
        std::vector<QRgb> row(static_cast<std::size_t>(kScreen.width()));
        for (int page = 1; page < 4; ++page) {
            for (int y = 0; y < kScreen.height(); ++y)
                bitmap->readRow(y, page * kScreen.width(), kScreen.width(), row.data());
        }
        const QImage preview = PreviewRenderer(fonts).renderPreview(text, attributes, kScreen);
        EXPECT_EQ(preview, firstPage(*bitmap)) << c.name;
        EXPECT_LE(fonts.glyphs().bytes(), kBudget) << c.name;
    }
}

// The largest size draws as the capped one: a full block fills its cell, so every row the screen
// shows of it is lit, as far as the bitmap (the card) or the screen (the preview) reaches.
TEST(HostileText, TheLargestSizeDrawsAtTheCapClippedToTheScreen) {
    const RichText huge =
        RichTextReader::read("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans Mono;}}"
                             "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs32767\\cf1 \\u9608?}");
    ASSERT_EQ(huge.text, QStringLiteral("\u2588"));
    RichText capped = huge;
    capped.formats.front().heightTwips = FontCache::kMaxEm * 15;

    FontCache fonts;
    TextRenderer renderer(fonts);
    PreviewRenderer preview(fonts);
    const Font font = fonts.makeFont(huge.formats.front());
    ASSERT_FALSE(font.isNull());
    EXPECT_EQ(font.face()->em(), FontCache::kMaxEm);
    const ShapedText& block = font.character(U'\u2588');
    ASSERT_GT(block.advance, kScreen.height());
    ASSERT_LE(block.inkLeft, 0);
    ASSERT_GE(block.inkRight, block.advance);
    // Far taller than the screen, the block is centred on it, then moved by the offset.
    const int inkHeight = block.inkBottom - block.inkTop;
    ASSERT_GT(inkHeight, kScreen.height() + 2 * 9);

    for (const int yOffset : {0, 9, 18}) {
        for (const int effect : {0, 1}) {
            TextAttributes attributes;
            attributes.effect = effect;
            attributes.yOffset = yOffset;
            const std::int64_t width = renderer.measureText(huge, attributes, kScreen.width());
            EXPECT_EQ(width, block.advance);
            EXPECT_EQ(renderer.measureText(capped, attributes, kScreen.width()), width);
            const QImage card =
                renderer.renderText(huge, attributes, kScreen, static_cast<int>(width))->toImage();
            EXPECT_EQ(card,
                      renderer.renderText(capped, attributes, kScreen, static_cast<int>(width))->toImage());
            const QImage shown = preview.renderPreview(huge, attributes, kScreen);
            ASSERT_EQ(card.height(), kScreen.height());
            const int inkTop = attributes.top() + (kScreen.height() - inkHeight) / 2;
            for (int y = 0; y < kScreen.height(); ++y) {
                const bool inCell = y >= inkTop;
                EXPECT_EQ(litColumns(card, y), inCell ? samples::range(0, card.width()) : std::set<int>())
                    << "yOffset " << yOffset << " row " << y;
                EXPECT_EQ(litColumns(shown, y),
                          inCell ? samples::range(0, static_cast<int>(block.inkRight)) : std::set<int>())
                    << "yOffset " << yOffset << " row " << y;
            }
        }
    }
}

} // namespace
