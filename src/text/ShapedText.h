#pragma once

#include <cstdint>
#include <limits>
#include <vector>

class FontFace;

// One glyph of a shaped string, relative to the string's left edge and baseline.
struct PlacedGlyph {
    std::uint32_t index = 0;  // glyph index in `face`
    std::int64_t x = 0;       // pen position in columns right of the left edge
    int y = 0;                // rows above the baseline
    FontFace* face = nullptr; // the format's own face, or the one drawing a character it lacks
};

// A shaped string: its advance width and its glyphs in visual order. Columns are 64-bit: a long
// line of large characters passes 2^31 columns long before memory runs out.
struct ShapedText {
    // A width limit that never stops shaping.
    static constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

    std::int64_t advance = 0; // columns; the width of the string's cell
    std::vector<PlacedGlyph> glyphs;
    // Columns any glyph pixel touches, relative to the left edge: [inkLeft, inkRight).
    // Empty (both 0) when nothing is drawn. Ink may reach outside the cell (italic overhang).
    std::int64_t inkLeft = 0;
    std::int64_t inkRight = 0;
    // Rows any glyph pixel touches, relative to the baseline and counted downwards:
    // [inkTop, inkBottom). Empty (both 0) when nothing is drawn.
    int inkTop = 0;
    int inkBottom = 0;
    // How far the ink of any one glyph reaches from the glyph's x: [reachLeft, reachRight).
    std::int64_t reachLeft = 0;
    std::int64_t reachRight = 0;
    // For long strings only: the running maximum of the glyphs' x from the front and their
    // minimum from the back, so a band of a long line finds its glyphs by binary search, whatever
    // order marks and kerning put them in.
    std::vector<std::int64_t> maxXFromFront;
    std::vector<std::int64_t> minXFromBack;
};
