#pragma once

#include "text/BidiLine.h"
#include "text/ShapedText.h"

#include <QStringView>

#include <cstdint>
#include <span>

class FontFace;
class FontFallback;

// A font made from a character format: a face at a pixel size, the faces that draw the
// characters it lacks, and the underline flag. Cheap to copy; the faces belong to the FontCache
// that made the font. A null font (no usable size or face) has no width and draws nothing.
class Font {
public:
    Font() = default;
    Font(FontFace* face, bool underline, FontFallback* fallback = nullptr)
        : face_(face), fallback_(fallback), underline_(underline) {}

    bool isNull() const { return face_ == nullptr; }
    // The format's own face; its ascent and cell hold for every string, whichever face draws it.
    FontFace* face() const { return face_; }
    bool underline() const { return underline_; }
    int ascent() const;
    int cellHeight() const;

    // The string shaped as a whole (bidirectional, in a line of base `direction`), up to the glyph
    // with which its advance passes `limit` columns.
    ShapedText shape(QStringView text, std::int64_t limit = ShapedText::kNoLimit,
                     TextDirection direction = TextDirection::LeftToRight) const;
    // Code points [start, start + length) of `line` shaped as one run in `direction`, the rest of
    // the line their context; its whole advance, its glyphs up to the one passing `glyphLimit`.
    ShapedText shapeRun(std::span<const std::uint32_t> line, int start, int length, TextDirection direction,
                        std::int64_t glyphLimit = ShapedText::kNoLimit) const;
    // One character shaped on its own; cached by the face that draws it.
    const ShapedText& character(char32_t c) const;
    // Advance width of the string as a whole, in columns.
    std::int64_t advance(QStringView text) const { return shape(text).advance; }

private:
    FontFace* face_ = nullptr;
    FontFallback* fallback_ = nullptr;
    bool underline_ = false;
};
