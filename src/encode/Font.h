#pragma once

#include "encode/ShapedText.h"

#include <QStringView>

class FontFace;

// A font made from a character format: a face at a pixel size and the underline flag. Cheap to
// copy; the face belongs to the FontCache that made the font. A null font (no usable size or
// face) has no width and draws nothing.
class Font {
public:
    Font() = default;
    Font(FontFace* face, bool underline) : face_(face), underline_(underline) {}

    bool isNull() const { return face_ == nullptr; }
    FontFace* face() const { return face_; }
    bool underline() const { return underline_; }
    int ascent() const;
    int cellHeight() const;

    // The string shaped as a whole (bidirectional, left-to-right base).
    ShapedText shape(QStringView text) const;
    // One character shaped on its own; cached by the face.
    const ShapedText& character(char32_t c) const;
    // Advance width of the string as a whole, in columns.
    int advance(QStringView text) const { return shape(text).advance; }

private:
    FontFace* face_ = nullptr;
    bool underline_ = false;
};
