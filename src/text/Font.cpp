/*
 * Forwards each query either to the format's face or, through TextShaper, to that face and its
 * fallback faces. A null font answers with zero metrics and empty shapes instead.
 */
#include "text/Font.h"

#include "text/FontFace.h"
#include "text/FontFallback.h"
#include "text/TextShaper.h"

int Font::ascent() const {
    return face_ != nullptr ? face_->ascent() : 0;
}

int Font::cellHeight() const {
    return face_ != nullptr ? face_->cellHeight() : 0;
}

ShapedText Font::shape(QStringView text, std::int64_t limit, TextDirection direction) const {
    return face_ != nullptr ? TextShaper::shape(*face_, text, fallback_, limit, direction) : ShapedText{};
}

ShapedText Font::shapeRun(std::span<const std::uint32_t> line, int start, int length, TextDirection direction,
                          std::int64_t glyphLimit) const {
    return face_ != nullptr
               ? TextShaper::shapeRun(*face_, line, start, length, direction, fallback_, glyphLimit)
               : ShapedText{};
}

// A function-local static, so that a null font can still return a reference that outlives the
// call.
const ShapedText& Font::character(char32_t c) const {
    static const ShapedText kNothing;
    if (face_ == nullptr)
        return kNothing;
    // With a fallback, the face that has the character shapes it and caches the result, which is
    // not necessarily the format's own face.
    return fallback_ != nullptr ? fallback_->faceFor(c).character(c) : face_->character(c);
}
