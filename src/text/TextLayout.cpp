/*
 * Places characters on one line, either end to end or in pages, with run_ counting the columns
 * used on the current page; the static helpers pass a whole advance list through one layout.
 */
#include "text/TextLayout.h"

std::int64_t TextLayout::place(std::int64_t advance) {
    if (pageWidth_ <= 0) {
        const std::int64_t column = x_;
        x_ += advance;
        return column;
    }
    // An empty page gains nothing by moving on: a too-wide character is cut wherever it starts.
    if (run_ > 0 && run_ + advance > pageWidth_) {
        // Skips the rest of the page. For example, with page 100, run 90 and advance 20, x moves
        // on by 10, so the character starts the next page.
        x_ += pageWidth_ - run_;
        run_ = 0;
    }
    const std::int64_t column = x_;
    x_ += advance;
    run_ += advance;
    // Past the page's end the text continues on the page where this character ends, never over it.
    if (run_ > pageWidth_)
        run_ %= pageWidth_;
    return column;
}

void TextLayout::startWord(std::int64_t width) {
    if (pageWidth_ > 0 && run_ > 0 && width <= pageWidth_ && run_ + width > pageWidth_) {
        x_ += pageWidth_ - run_;
        run_ = 0;
    }
}

std::int64_t TextLayout::placeSpace(std::int64_t advance) {
    if (pageWidth_ <= 0 || run_ == 0 || run_ + advance <= pageWidth_)
        return place(advance);
    // The space keeps its column but uses only the page's rest, so the next word starts the new
    // page flush left.
    const std::int64_t column = x_;
    x_ += pageWidth_ - run_;
    run_ = 0;
    return column;
}

TextPlacement TextLayout::placeAll(std::span<const std::int64_t> advances, TextLayout layout) {
    TextPlacement out;
    out.columns.reserve(advances.size());
    for (const std::int64_t advance : advances)
        out.columns.push_back(layout.place(advance));
    out.end = layout.end();
    return out;
}

TextPlacement TextLayout::continuous(std::span<const std::int64_t> advances, std::int64_t x0) {
    return placeAll(advances, TextLayout(x0));
}

TextPlacement TextLayout::pageFilling(std::span<const std::int64_t> advances, int screenWidth,
                                      std::int64_t x0) {
    return placeAll(advances, TextLayout(x0, screenWidth));
}

std::int64_t TextLayout::alignPad(int align, std::int64_t textWidth, int screenWidth) {
    if (textWidth > screenWidth)
        return 0;
    const std::int64_t free = screenWidth - textWidth;
    if (align == 1)
        return free / 2;
    if (align == 2)
        return free;
    return 0;
}
