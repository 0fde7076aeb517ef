#pragma once

#include "richtext/RichText.h"
#include "text/TextAttributes.h"

#include <QImage>
#include <QSize>

#include <cstdint>

class FontCache;

// The picture of the first screenful of an edited text, drawn with the card's text code.
class PreviewRenderer {
public:
    explicit PreviewRenderer(FontCache& fonts) : fonts_(fonts) {}

    // A screen-sized Format_RGB32 picture of `text` on black. Unlike the card, the alignment
    // applies to the first screen of the page-filling layout and to right-to-left text, never to
    // effects 1 and 2; whatever lies beyond the screen's width is cut off. Text in the automatic
    // colour is drawn in `autoColor`, the configured text colour, as on the card.
    QImage renderPreview(const RichText& text, const TextAttributes& attributes, QSize screen,
                         std::uint32_t autoColor = CharFormat::kDefaultAutoColor);

private:
    FontCache& fonts_;
};
