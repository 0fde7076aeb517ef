#pragma once

#include "encode/EncodeResult.h"
#include "encode/ProgramEncoder.h"
#include "encode/RichTextItemRenderer.h"
#include "encode/SendGeometry.h"
#include "encode/StreamPages.h"
#include "text/LabelPainter.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class ProgramItem;

// Every page of one item as the sign lights it: the item compiled on its own exactly as a send
// compiles it, read back from the stream and drawn as LED dots under a caption. It has an encoder
// of its own, so drawing never touches a stream being sent.
class ItemPagesPicture {
public:
    // The largest picture drawn, in pixels; past it the dots get smaller, down to one pixel.
    static constexpr long long kMaxPixels = 12'000'000;

    struct Pages {
        QImage picture;           // null when nothing could be drawn
        std::vector<QImage> each; // one image per page, from drawEach()
        int pageCount = 0;        // pages of the item's record
        int scale = 0;            // pixels per LED
        EncodeResult result;      // how the compilation ended
        bool tooLarge = false;    // compiled, but too many pages to draw
    };

    // Pixels per LED for a screen `width` columns wide: a page about 768 pixels wide, 2 to 8.
    static int scaleFor(int width);

    // `item` is compiled as if it were the only checked item: a text item draws `text` when given
    // (the text being edited), else its rich-text file from `dataFolder`; relative picture paths
    // are taken from `programFolder`, and text in the automatic colour is drawn in `textColor`
    // (red in the low byte).
    Pages draw(const ProgramItem& item, const RichText* text, const QString& dataFolder,
               const QString& programFolder, const SendGeometry& geometry, std::uint32_t textColor,
               const QString& caption);

    // The same pages, each in an image of its own and none wider than `maxPageWidth` where one
    // pixel per LED allows, for a window that lays them out and captions them itself.
    Pages drawEach(const ProgramItem& item, const RichText* text, const QString& dataFolder,
                   const QString& programFolder, const SendGeometry& geometry, std::uint32_t textColor,
                   int maxPageWidth);

private:
    // Compiles `item` alone; the pages read back, or nothing with the reason in `out`.
    std::optional<StreamPages> compile(const ProgramItem& item, const RichText* text,
                                       const QString& dataFolder, const QString& programFolder,
                                       const SendGeometry& geometry, std::uint32_t textColor, Pages& out);

    RichTextItemRenderer texts_;
    ProgramEncoder encoder_{QString(), texts_};
    LabelPainter labels_;
};
