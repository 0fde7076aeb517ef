#pragma once

#include "text/Font.h"
#include "text/PixelWindow.h"
#include "text/ShapedText.h"

#include <QRgb>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A laid-out line of text: shaped strings at their columns, all with their cell tops on one row.
// Any band of it can be drawn on its own, with exactly the pixels drawing the whole line gives.
class TextStrip {
public:
    explicit TextStrip(int top) : top_(top) {}

    // Rows [top, bottom) relative to the cell tops.
    struct Rows {
        int top = 0;
        int bottom = 0;
    };

    int top() const { return top_; }
    // Rows any string's glyphs or underline touch, relative to the cell tops; nothing when the
    // strip draws nothing.
    std::optional<Rows> inkRows() const;
    // Places the strip on a screen `rows` high, for a text whose ink takes `ink` relative to the
    // cell tops. The cells stay at their top row (the y offset's) when, with the cells at row 0,
    // the ink would lie within the screen; a face whose metrics put it outside has its ink centred
    // on the screen instead, moved by the same offset. An odd row, free or cut, goes to the bottom.
    void placeOnScreen(int rows, const std::optional<Rows>& ink);
    // Adds a string at column x; `text` must live as long as the strip (the font cache's shaped
    // characters do).
    void add(const Font& font, const ShapedText& text, std::int64_t x, QRgb color);
    // Adds a string the strip keeps.
    void add(const Font& font, ShapedText&& text, std::int64_t x, QRgb color);
    // Adds a string the strip shares with whoever shaped it.
    void add(const Font& font, std::shared_ptr<const ShapedText> text, std::int64_t x, QRgb color);
    void reserve(std::size_t strings) { pieces_.reserve(strings); }

    // Draws, in the order they were added, every string whose cell or ink meets the window, so a
    // later cell covers an earlier glyph's overhang exactly as in the whole line.
    void draw(const PixelWindow& window) const;

private:
    struct Piece {
        Font font;
        const ShapedText* text;
        std::int64_t x;
        QRgb color;

        // First column the cell or the ink touches, and one past the last.
        std::int64_t left() const {
            return text->inkLeft < text->inkRight ? std::min(x, x + text->inkLeft) : x;
        }
        std::int64_t right() const {
            return text->inkLeft < text->inkRight ? std::max(x + text->advance, x + text->inkRight)
                                                  : x + text->advance;
        }
    };
    void index() const;

    int top_;
    std::vector<Piece> pieces_;
    std::vector<std::shared_ptr<const ShapedText>> owned_;
    // Running maximum of `right` from the front and minimum of `left` from the back, for finding
    // the pieces of a window by binary search whatever order the columns come in.
    mutable std::vector<std::int64_t> rightFromFront_;
    mutable std::vector<std::int64_t> leftFromBack_;
};
