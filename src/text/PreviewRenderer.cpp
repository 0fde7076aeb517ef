#include "text/PreviewRenderer.h"

#include "text/FontCache.h"
#include "text/StyledText.h"
#include "text/TextLayout.h"
#include "text/TextStrip.h"

QImage PreviewRenderer::renderPreview(const RichText& text, const TextAttributes& attributes, QSize screen) {
    QImage image(screen, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(qRgb(0, 0, 0));
    const int width = screen.width();
    TextStrip strip(attributes.top());
    if (attributes.arabic != 0) {
        if (text.isEmpty())
            return image;
        const CharFormat first = StyledText::formatAt(text, 0);
        const Font font = fonts_.makeFont(first);
        ShapedText shaped = font.shape(text.text);
        const int x = TextLayout::alignPad(attributes.align, shaped.advance, width);
        strip.add(font, std::move(shaped), x, StyledText::pixelOf(first.color));
    } else {
        const StyledText styled(text, fonts_);
        const std::vector<int> advances = styled.advances();
        TextPlacement placement;
        if (attributes.isContinuous()) {
            placement = TextLayout::continuous(advances, 0);
        } else {
            const int total = TextLayout::pageFilling(advances, width, 0).end;
            placement = TextLayout::pageFilling(advances, width,
                                                TextLayout::alignPad(attributes.align, total, width));
        }
        for (std::size_t i = 0; i < styled.characters().size(); ++i) {
            const StyledText::Character& character = styled.characters()[i];
            strip.add(character.font, *character.shaped, placement.columns[i], character.color);
        }
    }
    strip.draw(PixelWindow::of(image));
    return image;
}
