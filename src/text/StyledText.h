#pragma once

#include "richtext/CharFormat.h"
#include "richtext/RichText.h"
#include "text/Font.h"
#include "text/ShapedText.h"

#include <QRgb>

#include <cstdint>
#include <vector>

class FontCache;

// The characters of a rich text, each shaped on its own in the font of its own format. A
// surrogate pair is one character, in the format of its first half: either half alone has no glyph.
class StyledText {
public:
    struct Character {
        Font font;
        const ShapedText* shaped; // owned by the font cache
        QRgb color;
    };

    StyledText(const RichText& text, FontCache& fonts);

    const std::vector<Character>& characters() const { return characters_; }
    std::vector<int> advances() const;

    // The format of code unit i; the default format where the document lacks one.
    static CharFormat formatAt(const RichText& text, qsizetype i);
    // A format colour (red in the low byte) as a pixel.
    static QRgb pixelOf(std::uint32_t color);

private:
    std::vector<Character> characters_;
};
