#include "encode/RichTextItemRenderer.h"

#include "encode/ItemTextAttributes.h"
#include "encode/ProgramEncoder.h"

#include <algorithm>
#include <limits>

int RichTextItemRenderer::measure(const ProgramItem& item, const QString& path,
                                  const SendGeometry& geometry) {
    // The text being edited, where set, stands for every file.
    if (!inPlaceOfFiles_) {
        if (const auto held = provided_.constFind(path); held != provided_.cend())
            reader_.loadBytes(*held);
        else if (!reader_.load(path))
            return 0;
    }
    // A text already wider than the card can hold is too large however it goes on: the rest of
    // it is not shaped. The width then only has to exceed that limit.
    const std::int64_t width = renderer_.measureText(document(), textAttributesOf(item), geometry.width,
                                                     ProgramEncoder::maxBitmapColumns(geometry));
    return static_cast<int>(std::clamp<std::int64_t>(width, 0, std::numeric_limits<int>::max()));
}

std::unique_ptr<SourceBitmap> RichTextItemRenderer::render(const ProgramItem& item, int measuredWidth,
                                                           const SendGeometry& geometry) {
    return renderer_.renderText(document(), textAttributesOf(item), QSize(geometry.width, geometry.height),
                                measuredWidth);
}
