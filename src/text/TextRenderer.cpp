/*
 * Measures and draws a text item's line. Right-to-left items go through one shaped string, and
 * others through a StyledText layout that is either continuous or in screen-wide pages.
 * measureText gives the width that renderText expects, and renderText builds a TextStrip that a
 * TextBitmap draws band by band.
 */
#include "text/TextRenderer.h"

#include "text/FontCache.h"
#include "text/StyledText.h"
#include "text/TextLayout.h"

#include <algorithm>

std::int64_t TextRenderer::measureText(const RichText& text, const TextAttributes& attributes,
                                       int screenWidth, std::int64_t limit) {
    if (text.isEmpty())
        return 0;
    // Right-to-left items skip the page layout: their width is the whole shaped string's advance.
    if (attributes.arabic != 0)
        return StyledText::oneString(text, fonts_, limit).advance;
    const int pageWidth = attributes.isContinuous() ? 0 : screenWidth;
    return StyledText(text, fonts_, TextLayout(0, pageWidth), limit, autoColor_, keepWords_).end();
}

std::unique_ptr<TextBitmap> TextRenderer::renderText(const RichText& text, const TextAttributes& attributes,
                                                     QSize screen, int measuredWidth) {
    measuredWidth = std::max(measuredWidth, 0);
    // A text that fits the screen is padded, so the pad is less than the screen's width.
    const auto pad = static_cast<int>(TextLayout::alignPad(attributes.align, measuredWidth, screen.width()));
    // Nothing starts right of the bitmap, so shaping stops there whatever the text holds.
    const std::int64_t width = std::int64_t{measuredWidth} + pad;
    TextStrip strip(attributes.top());
    if (attributes.arabic != 0 && !text.isEmpty()) {
        const CharFormat first = StyledText::formatAt(text, 0);
        // The whole string starts at the pad, in character 0's font and colour, shaped no further
        // than measuredWidth.
        strip.add(fonts_.makeFont(first), StyledText::oneString(text, fonts_, measuredWidth), pad,
                  StyledText::pixelOf(first, autoColor_));
    } else {
        const int pageWidth = attributes.isContinuous() ? 0 : screen.width();
        const StyledText styled(text, fonts_, TextLayout(pad, pageWidth), width, autoColor_, keepWords_);
        strip.reserve(styled.characters().size());
        for (const StyledText::Character& character : styled.characters())
            character.addTo(strip, character.column);
    }
    // Ink rows are read over kInkColumns rather than the drawn width, so the vertical placement
    // does not depend on how much was measured.
    strip.placeOnScreen(screen.height(), StyledText::inkRows(text, fonts_, attributes.arabic != 0));
    // Each band is one screen wide.
    return std::make_unique<TextBitmap>(std::move(strip), static_cast<int>(width), screen.height(),
                                        screen.width());
}
