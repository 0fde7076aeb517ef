#pragma once

#include "text/Font.h"
#include "text/PixelWindow.h"
#include "text/ShapedText.h"

#include <QRgb>

#include <cstdint>

// Draws shaped strings without anti-aliasing: every pixel it touches is black or the colour.
class TextPainter {
public:
    // Draws `text` with the top-left corner of its cell at (x, y): the cell (advance width × the
    // font's cell height) filled black, then the glyph bits on the font's baseline and the
    // underline in `color`, clipped to `target`.
    static void draw(const PixelWindow& target, const Font& font, const ShapedText& text, std::int64_t x,
                     int y, QRgb color);
};
