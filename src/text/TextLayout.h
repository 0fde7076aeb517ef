#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Where the characters of a text go: the left column of each and the column after the last.
// 64-bit: a long text of large characters passes 2^31 columns.
struct TextPlacement {
    std::vector<std::int64_t> columns;
    std::int64_t end = 0;
};

// The layouts of a one-line text over the advance widths of its characters, apart from drawing.
// Characters are placed one at a time, so a caller can stop once the line is long enough.
class TextLayout {
public:
    // From column x0: one character after another when `pageWidth` is 0 or less (effects 1 and
    // 2), else in pages `pageWidth` wide of whole characters: a character that does not fit in what
    // is left of a page that already holds something starts the next page. A character wider than
    // the page runs on over the following pages and the text continues right after it.
    explicit TextLayout(std::int64_t x0, int pageWidth = 0) : x_(x0), run_(x0), pageWidth_(pageWidth) {}

    // Places the next character; returns its left column.
    std::int64_t place(std::int64_t advance);
    // Pages that keep words whole: before a word `width` columns wide, one that fits on a page but
    // not in what is left of this one starts the next page; a wider word is cut as any text is.
    void startWord(std::int64_t width);
    // A space between words: where it does not fit, it takes the rest of the page rather than
    // open the next one with a blank.
    std::int64_t placeSpace(std::int64_t advance);
    bool fillsPages() const { return pageWidth_ > 0; }
    int pageWidth() const { return pageWidth_; }
    // The column after the last character placed.
    std::int64_t end() const { return x_; }

    static TextPlacement continuous(std::span<const std::int64_t> advances, std::int64_t x0);
    static TextPlacement pageFilling(std::span<const std::int64_t> advances, int screenWidth,
                                     std::int64_t x0);
    // Columns left free before a text of `textWidth` for align 0 (left), 1 (centre) or 2 (right);
    // 0 when the text is wider than the screen.
    static std::int64_t alignPad(int align, std::int64_t textWidth, int screenWidth);

private:
    static TextPlacement placeAll(std::span<const std::int64_t> advances, TextLayout layout);

    std::int64_t x_;
    std::int64_t run_; // columns used on the page being filled
    int pageWidth_;
};
