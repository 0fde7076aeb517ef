#include "encode/ItemPagesPicture.h"

#include "encode/LedPicture.h"
#include "encode/StreamPages.h"
#include "program/ProgramItem.h"

#include <algorithm>

int ItemPagesPicture::scaleFor(int width) {
    return std::clamp(768 / std::max(width, 1), 2, 8);
}

ItemPagesPicture::Pages ItemPagesPicture::draw(const ProgramItem& item, const RichText* text,
                                               const QString& dataFolder, const QString& programFolder,
                                               const SendGeometry& geometry, std::uint32_t textColor,
                                               const QString& caption) {
    Pages out;
    ProgramItem only = item;
    only.check = true;
    encoder_.setDataFolder(dataFolder);
    encoder_.setTextColor(textColor);
    texts_.setTextInPlaceOfFiles(text);
    out.result = encoder_.encodeProgram(std::span<const ProgramItem>(&only, 1), geometry, programFolder);
    texts_.setTextInPlaceOfFiles(nullptr);
    if (!out.result.ok())
        return out;
    const auto pages = StreamPages::read(encoder_.stream(), geometry);
    if (!pages || pages->records().empty())
        return out;
    out.pageCount = pages->records().front().pageCount();
    const QImage title = labels_.draw(caption);
    for (int scale = scaleFor(geometry.width); scale >= 1; --scale) {
        const LedPicture picture(*pages, scale, title, {QImage()});
        const QSize size = picture.size();
        if (static_cast<long long>(size.width()) * size.height() <= kMaxPixels) {
            out.scale = scale;
            out.picture = picture.draw();
            return out;
        }
    }
    out.tooLarge = true;
    return out;
}
