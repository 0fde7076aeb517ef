#pragma once

#include "richtext/RichText.h"
#include "text/ShapedText.h"
#include "text/TextAttributes.h"
#include "text/TextBitmap.h"

#include <QSize>

#include <cstdint>
#include <memory>

class FontCache;

// Lays out and draws the one-line text of a text item for the card: right-to-left items as one
// string read from the right, effects 1 and 2 as one continuous strip, all other effects as
// screen-wide pages of whole characters (a run of right-to-left letters counting as one).
class TextRenderer {
public:
    explicit TextRenderer(FontCache& fonts) : fonts_(fonts) {}

    // The colour (red in the low byte) of text in the automatic colour: the configured text colour.
    void setAutoColor(std::uint32_t color) { autoColor_ = color; }
    std::uint32_t autoColor() const { return autoColor_; }
    // Pages that break left-to-right text between words, cutting only words wider than the screen;
    // off by default: every page filled with whole characters.
    void setKeepWords(bool keep) { keepWords_ = keep; }

    // Width in columns of the laid-out text on a screen `screenWidth` wide; 0 for an empty text.
    // Once the width passes `limit` the rest is not shaped: the result is then some width above
    // `limit`, not the whole text's.
    std::int64_t measureText(const RichText& text, const TextAttributes& attributes, int screenWidth,
                             std::int64_t limit = ShapedText::kNoLimit);
    // The text drawn on black, `measuredWidth` (from measureText) plus the alignment pad wide and
    // the screen's height high. Drawn band by band as it is read; valid as long as the font cache.
    std::unique_ptr<TextBitmap> renderText(const RichText& text, const TextAttributes& attributes,
                                           QSize screen, int measuredWidth);

private:
    FontCache& fonts_;
    std::uint32_t autoColor_ = CharFormat::kDefaultAutoColor;
    bool keepWords_ = false;
};
