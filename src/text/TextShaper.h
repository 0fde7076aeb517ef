#pragma once

#include "text/BidiLine.h"
#include "text/ShapedText.h"

#include <QStringView>

#include <cstdint>
#include <span>

class FontFace;
class FontFallback;

// Shapes strings with HarfBuzz. Within a run of one direction, the characters `face` lacks are
// shaped in the faces `fallback` chooses for them, a piece per face, in the run's direction.
class TextShaper {
public:
    // The glyphs of `text` in `face` (and its fallback faces), with the advance width of the
    // string as a whole: FriBidi's levels for a line of base `direction`, each run of one level
    // shaped in its own direction, the runs placed in visual order. Shaping stops after the glyph
    // with which the advance passes `limit` columns: the rest cannot matter to a caller that
    // needs only that much of the line.
    static ShapedText shape(FontFace& face, QStringView text, FontFallback* fallback = nullptr,
                            std::int64_t limit = ShapedText::kNoLimit,
                            TextDirection direction = TextDirection::LeftToRight);
    // Code points [start, start + length) of `line` as one run in `direction`, the rest of the
    // line only context (for joining). The advance is the whole run's, so it lays out the same
    // whatever the limit; glyphs after the one with which it passes `glyphLimit` are left out.
    static ShapedText shapeRun(FontFace& face, std::span<const std::uint32_t> line, int start, int length,
                               TextDirection direction, FontFallback* fallback = nullptr,
                               std::int64_t glyphLimit = ShapedText::kNoLimit);
};
