/*
 * Keeps a line's shaped strings as pieces, each with its column, font and colour, and draws any
 * window of the line through TextPainter. Strings passed by value or by shared pointer are held in
 * owned_, and each piece points at the kept copy, so every piece reads its text through a plain
 * pointer. Adding a piece clears the column index; draw rebuilds it on its next call and
 * binary-searches it for the pieces that can meet the window. inkRows measures the ink that
 * placeOnScreen then uses to move the strip's top row.
 */
#include "text/TextStrip.h"

#include "text/FontFace.h"
#include "text/TextPainter.h"

#include <algorithm>

void TextStrip::add(const Font& font, const ShapedText& text, std::int64_t x, QRgb color) {
    pieces_.push_back({font, &text, x, color});
    // Emptying the index makes the next draw see its size differ from pieces_ and rebuild it with
    // the new piece.
    rightFromFront_.clear();
}

void TextStrip::add(const Font& font, ShapedText&& text, std::int64_t x, QRgb color) {
    add(font, std::make_shared<const ShapedText>(std::move(text)), x, color);
}

void TextStrip::add(const Font& font, std::shared_ptr<const ShapedText> text, std::int64_t x, QRgb color) {
    // The reference is taken before the pointer is moved into owned_, because the move leaves
    // `text` empty.
    const ShapedText& kept = *text;
    owned_.push_back(std::move(text));
    add(font, kept, x, color);
}

std::optional<TextStrip::Rows> TextStrip::inkRows() const {
    std::optional<Rows> ink;
    const auto take = [&ink](int top, int bottom) {
        if (top >= bottom)
            return;
        ink = ink ? Rows{std::min(ink->top, top), std::max(ink->bottom, bottom)} : Rows{top, bottom};
    };
    for (const Piece& piece : pieces_) {
        const FontFace* face = piece.font.face();
        if (face == nullptr)
            continue;
        // The painter puts every glyph on the format's own face's baseline.
        const int baseline = face->ascent();
        // inkTop and inkBottom are relative to the baseline; adding the ascent turns them into
        // rows from the cell top.
        take(baseline + piece.text->inkTop, baseline + piece.text->inkBottom);
        // A string with no advance draws no underline, so its underline rows are not counted.
        if (piece.font.underline() && piece.text->advance > 0)
            take(baseline + face->underlineTop(),
                 baseline + face->underlineTop() + face->underlineThickness());
    }
    return ink;
}

void TextStrip::placeOnScreen(int rows, const std::optional<Rows>& ink) {
    if (!ink || (ink->top >= 0 && ink->bottom <= rows))
        return;
    const int offset = top_;
    // Example: with rows 16 and ink [-3, 17), which is 20 high, (16 - 20) / 2 gives -2, so top_
    // moves by -2 + 3 = +1 and the ink lands on rows -2 to 18, cut by two at each end.
    top_ = offset + (rows - (ink->bottom - ink->top)) / 2 - ink->top;
}

void TextStrip::index() const {
    const std::size_t n = pieces_.size();
    rightFromFront_.resize(n);
    leftFromBack_.resize(n);
    // A running maximum from the front and a suffix minimum from the back are both non-decreasing,
    // as std::upper_bound and std::lower_bound need.
    for (std::size_t i = 0; i < n; ++i)
        rightFromFront_[i] =
            i == 0 ? pieces_[i].right() : std::max(rightFromFront_[i - 1], pieces_[i].right());
    for (std::size_t i = n; i-- > 0;)
        leftFromBack_[i] = i + 1 == n ? pieces_[i].left() : std::min(leftFromBack_[i + 1], pieces_[i].left());
}

void TextStrip::draw(const PixelWindow& window) const {
    if (pieces_.empty() || window.width <= 0 || window.height <= 0)
        return;
    if (rightFromFront_.size() != pieces_.size())
        index();
    const std::int64_t from = window.left;
    const std::int64_t to = from + window.width;
    // Pieces before `first` all end at or before the window; those from `last` on all start after it.
    const auto first =
        std::upper_bound(rightFromFront_.begin(), rightFromFront_.end(), from) - rightFromFront_.begin();
    const auto last =
        std::lower_bound(leftFromBack_.begin(), leftFromBack_.end(), to) - leftFromBack_.begin();
    for (auto i = first; i < last; ++i) {
        const Piece& piece = pieces_[static_cast<std::size_t>(i)];
        // The bounds only narrow the range: in the example the piece [5,8) lies inside it but
        // outside the window, so each piece is tested again.
        if (piece.right() > from && piece.left() < to)
            TextPainter::draw(window, piece.font, *piece.text, piece.x, top_, piece.color);
    }
}
