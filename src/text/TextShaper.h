#pragma once

#include "text/ShapedText.h"

#include <QStringView>

#include <cstdint>

class FontFace;
class FontFallback;

// Shapes strings with HarfBuzz. The bidirectional levels come from FriBidi with a left-to-right
// base; each run of one level is shaped in its own direction, the runs placed in visual order.
// Within a run, the characters `face` lacks are shaped in the faces `fallback` chooses for them.
class TextShaper {
public:
    // The glyphs of `text` in `face` (and its fallback faces), with the advance width of the
    // string as a whole. Shaping stops after the glyph with which the advance passes `limit`
    // columns: the rest cannot matter to a caller that needs only that much of the line.
    static ShapedText shape(FontFace& face, QStringView text, FontFallback* fallback = nullptr,
                            std::int64_t limit = ShapedText::kNoLimit);
};
