#include "encode/RichTextItemRenderer.h"

#include "encode/ItemTextAttributes.h"

int RichTextItemRenderer::measure(const ProgramItem& item, const QString& path,
                                  const SendGeometry& geometry) {
    if (!reader_.load(path))
        return 0;
    return renderer_.measureText(reader_.document(), textAttributesOf(item), geometry.width);
}

std::unique_ptr<SourceBitmap> RichTextItemRenderer::render(const ProgramItem& item, int measuredWidth,
                                                           const SendGeometry& geometry) {
    return renderer_.renderText(reader_.document(), textAttributesOf(item),
                                QSize(geometry.width, geometry.height), measuredWidth);
}
