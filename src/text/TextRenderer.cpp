#include "text/TextRenderer.h"

#include "text/FontCache.h"
#include "text/StyledText.h"
#include "text/TextLayout.h"

int TextRenderer::measureText(const RichText& text, const TextAttributes& attributes, int screenWidth) {
    if (text.isEmpty())
        return 0;
    if (attributes.arabic != 0)
        return fonts_.makeFont(StyledText::formatAt(text, 0)).advance(text.text);
    const std::vector<int> advances = StyledText(text, fonts_).advances();
    if (attributes.isContinuous())
        return TextLayout::continuous(advances, 0).end;
    return TextLayout::pageFilling(advances, screenWidth, 0).end;
}

std::unique_ptr<TextBitmap> TextRenderer::renderText(const RichText& text, const TextAttributes& attributes,
                                                     QSize screen, int measuredWidth) {
    const int pad = TextLayout::alignPad(attributes.align, measuredWidth, screen.width());
    TextStrip strip(attributes.top());
    if (attributes.arabic != 0 && !text.isEmpty()) {
        const CharFormat first = StyledText::formatAt(text, 0);
        const Font font = fonts_.makeFont(first);
        strip.add(font, font.shape(text.text), pad, StyledText::pixelOf(first.color));
    } else {
        const StyledText styled(text, fonts_);
        const std::vector<int> advances = styled.advances();
        const TextPlacement placement = attributes.isContinuous()
                                            ? TextLayout::continuous(advances, pad)
                                            : TextLayout::pageFilling(advances, screen.width(), pad);
        for (std::size_t i = 0; i < styled.characters().size(); ++i) {
            const StyledText::Character& character = styled.characters()[i];
            strip.add(character.font, *character.shaped, placement.columns[i], character.color);
        }
    }
    return std::make_unique<TextBitmap>(std::move(strip), measuredWidth + pad, screen.height(),
                                        screen.width());
}
