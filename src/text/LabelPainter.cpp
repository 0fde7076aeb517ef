/*
 * Draws a caption with the sign's text renderer. Every character gets one format with a fixed
 * face, a 12-pixel em and white. The strip is measured first, then rendered into an image exactly
 * that wide and kHeight rows tall.
 */
#include "text/LabelPainter.h"

#include "richtext/RichText.h"
#include "text/TextAttributes.h"

namespace {
constexpr int kEmTwips = 12 * 15; // 12-pixel em
constexpr std::uint32_t kWhite = 0xFFFFFF;
} // namespace

QImage LabelPainter::draw(const QString& text) {
    CharFormat format;
    format.faceName = QStringLiteral("DejaVu Sans");
    format.heightTwips = kEmTwips;
    format.color = kWhite;
    RichText rich;
    rich.text = text;
    rich.formats.assign(static_cast<std::size_t>(text.size()), format);
    // One continuous strip, left aligned, cells from the top row.
    TextAttributes attributes;
    attributes.effect = 1;
    const int width = renderer_.measureText(rich, attributes, 0);
    // An empty text, or one no face can measure, comes out at zero width and yields a null image.
    if (width <= 0)
        return {};
    return renderer_.renderText(rich, attributes, QSize(width, kHeight), width)->toImage();
}
