#include "text/PreviewRenderer.h"

#include "text/FontCache.h"
#include "text/StyledText.h"
#include "text/TextLayout.h"
#include "text/TextStrip.h"

namespace {

// No glyph's ink reaches more than two ems left of its cell, so a character that starts further
// past the screen's right edge cannot show: the rest of the text is not shaped.
constexpr std::int64_t kInkReach = 2 * FontCache::kMaxEm;

} // namespace

QImage PreviewRenderer::renderPreview(const RichText& text, const TextAttributes& attributes, QSize screen,
                                      std::uint32_t autoColor) {
    QImage image(screen, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(qRgb(0, 0, 0));
    const int width = screen.width();
    const std::int64_t limit = width + kInkReach;
    TextStrip strip(attributes.top());
    if (attributes.arabic != 0) {
        if (text.isEmpty())
            return image;
        const CharFormat first = StyledText::formatAt(text, 0);
        ShapedText shaped = StyledText::oneString(text, fonts_, limit);
        const std::int64_t x = TextLayout::alignPad(attributes.align, shaped.advance, width);
        strip.add(fonts_.makeFont(first), std::move(shaped), x, StyledText::pixelOf(first, autoColor));
    } else {
        const int pageWidth = attributes.isContinuous() ? 0 : width;
        const StyledText styled(text, fonts_, TextLayout(0, pageWidth), limit, autoColor);
        // The alignment of a text longer than the screen is none, so its columns stand.
        const std::int64_t pad =
            attributes.isContinuous() ? 0 : TextLayout::alignPad(attributes.align, styled.end(), width);
        const std::vector<std::int64_t> columns =
            pad == 0 ? std::vector<std::int64_t>{}
                     : TextLayout::pageFilling(styled.advances(), width, pad).columns;
        strip.reserve(styled.characters().size());
        for (std::size_t i = 0; i < styled.characters().size(); ++i) {
            const StyledText::Character& character = styled.characters()[i];
            character.addTo(strip, pad == 0 ? character.column : columns[i]);
        }
    }
    // The rows come from the ink of the whole text, as on the card.
    strip.placeOnScreen(screen.height(), StyledText::inkRows(text, fonts_, attributes.arabic != 0));
    strip.draw(PixelWindow::of(image));
    return image;
}
