#include "text/TextPainter.h"

#include "text/FontFace.h"

#include <algorithm>
#include <utility>

namespace {

// Columns [x, x + width) cut to the window, relative to its left edge; empty when they miss it.
// In 64 bits, since a string may start far right of any window.
struct Span {
    int from = 0;
    int to = 0;
};

Span clip(const PixelWindow& target, std::int64_t x, std::int64_t width) {
    const std::int64_t left = std::max<std::int64_t>(x, target.left);
    const std::int64_t right = std::min<std::int64_t>(x + width, std::int64_t{target.left} + target.width);
    if (left >= right)
        return {};
    return {static_cast<int>(left - target.left), static_cast<int>(right - target.left)};
}

void fill(const PixelWindow& target, std::int64_t x, int y, std::int64_t width, int height, QRgb color) {
    const Span span = clip(target, x, width);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + height, target.height);
    for (int row = top; row < bottom; ++row) {
        QRgb* pixels = target.row(row);
        std::fill(pixels + span.from, pixels + span.to, color);
    }
}

void blit(const PixelWindow& target, const GlyphBitmap& glyph, std::int64_t x, int y, QRgb color) {
    const Span span = clip(target, x, glyph.width);
    if (span.from >= span.to)
        return;
    const int top = std::max(y, 0);
    const int bottom = std::min(y + glyph.rows, target.height);
    // The glyph column of the window's column `span.from`; the span lies inside the glyph.
    const auto first = static_cast<int>(target.left + span.from - x);
    for (int row = top; row < bottom; ++row) {
        QRgb* pixels = target.row(row);
        for (int column = span.from; column < span.to; ++column) {
            if (glyph.isSet(first + column - span.from, row - y))
                pixels[column] = color;
        }
    }
}

// The glyphs of `text` (drawn from column x) whose ink may meet the window: all of a short
// string, a band of a long one.
std::pair<std::size_t, std::size_t> glyphsMeeting(const PixelWindow& target, const ShapedText& text,
                                                  std::int64_t x) {
    if (text.maxXFromFront.size() != text.glyphs.size())
        return {0, text.glyphs.size()};
    const std::int64_t from = target.left - x;
    const std::int64_t to = from + target.width;
    // Glyphs before `first` all end at or before the window; those from `last` on start after it.
    const auto first =
        std::upper_bound(text.maxXFromFront.begin(), text.maxXFromFront.end(), from - text.reachRight) -
        text.maxXFromFront.begin();
    const auto last =
        std::lower_bound(text.minXFromBack.begin(), text.minXFromBack.end(), to - text.reachLeft) -
        text.minXFromBack.begin();
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(std::max(first, last))};
}

} // namespace

void TextPainter::draw(const PixelWindow& target, const Font& font, const ShapedText& text, std::int64_t x,
                       int y, QRgb color) {
    FontFace* face = font.face();
    if (face == nullptr)
        return;
    // The cell and the baseline are the format's own face's, whichever face drew a glyph.
    fill(target, x, y, text.advance, face->cellHeight(), qRgb(0, 0, 0));
    const int baseline = y + face->ascent();
    const auto [first, last] = glyphsMeeting(target, text, x);
    for (std::size_t i = first; i < last; ++i) {
        const PlacedGlyph& placed = text.glyphs[i];
        const GlyphBitmap& glyph = (placed.face != nullptr ? placed.face : face)->glyph(placed.index);
        if (glyph.width > 0)
            blit(target, glyph, x + placed.x + glyph.left, baseline - placed.y - glyph.top, color);
    }
    if (font.underline())
        fill(target, x, baseline + face->underlineTop(), text.advance, face->underlineThickness(), color);
}
