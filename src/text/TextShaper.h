#pragma once

#include "text/ShapedText.h"

#include <QStringView>

class FontFace;
class FontFallback;

// Shapes strings with HarfBuzz. The bidirectional levels come from FriBidi with a left-to-right
// base; each run of one level is shaped in its own direction, the runs placed in visual order.
// Within a run, the characters `face` lacks are shaped in the faces `fallback` chooses for them.
class TextShaper {
public:
    // The glyphs of `text` in `face` (and its fallback faces), with the advance width of the
    // string as a whole.
    static ShapedText shape(FontFace& face, QStringView text, FontFallback* fallback = nullptr);
};
