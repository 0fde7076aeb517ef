#pragma once

#include "encode/EncodeResult.h"
#include "encode/ProgramEncoder.h"
#include "encode/RichTextItemRenderer.h"
#include "encode/SendGeometry.h"
#include "text/LabelPainter.h"

#include <QImage>
#include <QString>

#include <cstdint>

class ProgramItem;

// Every page of one item as the sign lights it: the item compiled on its own exactly as a send
// compiles it, read back from the stream and drawn as LED dots under a caption. It has an encoder
// of its own, so drawing never touches a stream being sent.
class ItemPagesPicture {
public:
    // The largest picture drawn, in pixels; past it the dots get smaller, down to one pixel.
    static constexpr long long kMaxPixels = 12'000'000;

    struct Pages {
        QImage picture;        // null when nothing could be drawn
        int pageCount = 0;     // pages of the item's record
        int scale = 0;         // pixels per LED
        EncodeResult result;   // how the compilation ended
        bool tooLarge = false; // compiled, but too many pages to draw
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

private:
    RichTextItemRenderer texts_;
    ProgramEncoder encoder_{QString(), texts_};
    LabelPainter labels_;
};
