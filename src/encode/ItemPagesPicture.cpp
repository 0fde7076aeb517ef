/*
 * Compiles one item alone with its own encoder, reads the stream back into pages and draws them as
 * LED dots. The result is either one captioned picture or one image per page. The scale starts
 * from the screen width and drops until the drawing fits kMaxPixels; when even one pixel per LED
 * does not fit, only the page count and tooLarge are reported.
 */
#include "encode/ItemPagesPicture.h"

#include "encode/LedPicture.h"
#include "encode/StreamPages.h"
#include "program/ProgramItem.h"

#include <algorithm>

int ItemPagesPicture::scaleFor(int width) {
    // 768 divided by the width, then clamped: 96 columns give 8, 192 give 4, and 512 give 1, which
    // is raised to 2.
    return std::clamp(768 / std::max(width, 1), 2, 8);
}

ItemPagesPicture::Pages ItemPagesPicture::draw(const ProgramItem& item, const RichText* text,
                                               const QString& dataFolder, const QString& programFolder,
                                               const SendGeometry& geometry, std::uint32_t textColor,
                                               const QString& caption) {
    Pages out;
    const auto pages = compile(item, text, dataFolder, programFolder, geometry, textColor, out);
    if (!pages)
        return out;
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

std::optional<StreamPages> ItemPagesPicture::compile(const ProgramItem& item, const RichText* text,
                                                     const QString& dataFolder, const QString& programFolder,
                                                     const SendGeometry& geometry, std::uint32_t textColor,
                                                     Pages& out) {
    // The copy is marked checked, so it counts as the one checked item of a one-item program
    // whatever its own flag says.
    ProgramItem only = item;
    only.check = true;
    encoder_.setDataFolder(dataFolder);
    encoder_.setTextColor(textColor);
    texts_.setTextInPlaceOfFiles(text);
    out.result = encoder_.encodeProgram(std::span<const ProgramItem>(&only, 1), geometry, programFolder);
    // Cleared right away, so a later compile reads text items from their files unless it is given
    // a text.
    texts_.setTextInPlaceOfFiles(nullptr);
    if (!out.result.ok())
        return std::nullopt;
    auto pages = StreamPages::read(encoder_.stream(), geometry);
    if (!pages || pages->records().empty())
        return std::nullopt;
    // The page count comes from the one record that the lone item produced.
    out.pageCount = pages->records().front().pageCount();
    return pages;
}

ItemPagesPicture::Pages ItemPagesPicture::drawEach(const ProgramItem& item, const RichText* text,
                                                   const QString& dataFolder, const QString& programFolder,
                                                   const SendGeometry& geometry, std::uint32_t textColor,
                                                   int maxPageWidth) {
    Pages out;
    const auto pages = compile(item, text, dataFolder, programFolder, geometry, textColor, out);
    if (!pages)
        return out;
    const long long ledsPerPage = static_cast<long long>(geometry.width) * geometry.height;
    // Also capped by how many times the screen width fits in maxPageWidth, and a cap of 0 becomes
    // 1 below. For example, with 64 columns scaleFor gives 8 and a 400-pixel limit gives 6. At 6,
    // a 64 x 16 page is 36864 pixels, so up to 325 pages fit.
    int scale = std::min(scaleFor(geometry.width), maxPageWidth / std::max<int>(geometry.width, 1));
    while (scale > 1 && ledsPerPage * scale * scale * out.pageCount > kMaxPixels)
        --scale;
    scale = std::max(scale, 1);
    if (ledsPerPage * scale * scale * out.pageCount > kMaxPixels) {
        out.tooLarge = true;
        return out;
    }
    out.scale = scale;
    out.each.reserve(static_cast<std::size_t>(out.pageCount));
    for (int p = 0; p < out.pageCount; ++p)
        out.each.push_back(LedPicture::drawPage(*pages, 0, p, scale));
    return out;
}
