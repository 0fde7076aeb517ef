#pragma once

#include <span>
#include <vector>

// Where the characters of a text go: the left column of each and the column after the last.
struct TextPlacement {
    std::vector<int> columns;
    int end = 0;
};

// The layouts of a one-line text over the advance widths of its characters, apart from drawing.
class TextLayout {
public:
    // One character after another from column x0 (effects 1 and 2).
    static TextPlacement continuous(std::span<const int> advances, int x0);
    // Screen-wide pages of whole characters from column x0: a character that does not fit in what
    // is left of a page that already holds something starts the next page. A character wider than
    // the screen runs on over the following pages and the text continues right after it.
    static TextPlacement pageFilling(std::span<const int> advances, int screenWidth, int x0);
    // Columns left free before a text of `textWidth` for align 0 (left), 1 (centre) or 2 (right);
    // 0 when the text is wider than the screen.
    static int alignPad(int align, int textWidth, int screenWidth);
};
