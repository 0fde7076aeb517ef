#pragma once

#include "encode/ShapedText.h"

#include <QStringView>

class FontFace;

// Shapes strings with HarfBuzz. The bidirectional levels come from FriBidi with a left-to-right
// base; each run of one level is shaped in its own direction, the runs placed in visual order.
class TextShaper {
public:
    // The glyphs of `text` in `face`, with the advance width of the string as a whole.
    static ShapedText shape(FontFace& face, QStringView text);
};
