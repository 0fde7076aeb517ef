#include "text/TextLayout.h"

TextPlacement TextLayout::continuous(std::span<const int> advances, int x0) {
    TextPlacement out;
    out.columns.reserve(advances.size());
    int x = x0;
    for (const int advance : advances) {
        out.columns.push_back(x);
        x += advance;
    }
    out.end = x;
    return out;
}

TextPlacement TextLayout::pageFilling(std::span<const int> advances, int screenWidth, int x0) {
    if (screenWidth <= 0)
        return continuous(advances, x0);
    TextPlacement out;
    out.columns.reserve(advances.size());
    int x = x0;
    int run = x0; // columns used on the page being filled
    for (const int advance : advances) {
        // An empty page gains nothing by moving on: a too-wide character is cut wherever it starts.
        if (run > 0 && run + advance > screenWidth) {
            x += screenWidth - run;
            run = 0;
        }
        out.columns.push_back(x);
        x += advance;
        run += advance;
        // Past the page's end the text continues on the page where this character ends, never over it.
        if (run > screenWidth)
            run %= screenWidth;
    }
    out.end = x;
    return out;
}

int TextLayout::alignPad(int align, int textWidth, int screenWidth) {
    if (textWidth > screenWidth)
        return 0;
    if (align == 1)
        return (screenWidth - textWidth) / 2;
    if (align == 2)
        return screenWidth - textWidth;
    return 0;
}
