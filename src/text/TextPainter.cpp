#include "text/TextPainter.h"

#include "text/FontFace.h"

#include <algorithm>

namespace {

void fill(const PixelWindow& target, int x, int y, int width, int height, QRgb color) {
    const int left = std::max(x, target.left);
    const int right = std::min(x + width, target.left + target.width);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + height, target.height);
    for (int row = top; row < bottom; ++row) {
        QRgb* pixels = target.row(row);
        std::fill(pixels + (left - target.left), pixels + (std::max(left, right) - target.left), color);
    }
}

void blit(const PixelWindow& target, const GlyphBitmap& glyph, int x, int y, QRgb color) {
    const int left = std::max(x, target.left);
    const int right = std::min(x + glyph.width, target.left + target.width);
    const int top = std::max(y, 0);
    const int bottom = std::min(y + glyph.rows, target.height);
    for (int row = top; row < bottom; ++row) {
        QRgb* pixels = target.row(row);
        for (int column = left; column < right; ++column) {
            if (glyph.isSet(column - x, row - y))
                pixels[column - target.left] = color;
        }
    }
}

} // namespace

void TextPainter::draw(const PixelWindow& target, const Font& font, const ShapedText& text, int x, int y,
                       QRgb color) {
    FontFace* face = font.face();
    if (face == nullptr)
        return;
    // The cell and the baseline are the format's own face's, whichever face drew a glyph.
    fill(target, x, y, text.advance, face->cellHeight(), qRgb(0, 0, 0));
    const int baseline = y + face->ascent();
    for (const PlacedGlyph& placed : text.glyphs) {
        const GlyphBitmap& glyph = (placed.face != nullptr ? placed.face : face)->glyph(placed.index);
        if (glyph.width > 0)
            blit(target, glyph, x + placed.x + glyph.left, baseline - placed.y - glyph.top, color);
    }
    if (font.underline())
        fill(target, x, baseline + face->underlineTop(), text.advance, face->underlineThickness(), color);
}
