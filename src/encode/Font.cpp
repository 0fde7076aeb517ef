/*
 * Forwards each query to the face; a null font gives 0 metrics and empty shapes.
 */
#include "encode/Font.h"

#include "encode/FontFace.h"
#include "encode/TextShaper.h"

int Font::ascent() const {
    return face_ != nullptr ? face_->ascent() : 0;
}

int Font::cellHeight() const {
    return face_ != nullptr ? face_->cellHeight() : 0;
}

ShapedText Font::shape(QStringView text) const {
    return face_ != nullptr ? TextShaper::shape(*face_, text) : ShapedText{};
}

// The static keeps the returned reference valid for a null font.
const ShapedText& Font::character(char32_t c) const {
    static const ShapedText kNothing;
    return face_ != nullptr ? face_->character(c) : kNothing;
}
