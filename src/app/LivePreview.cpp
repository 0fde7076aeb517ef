#include "app/LivePreview.h"

#include "encode/PageWriter.h"
#include "richtext/RichTextWriter.h"

LivePreview::LivePreview() : renderer_(fonts_) {}

QImage LivePreview::drawText(const RichText& text, const TextAttributes& attributes, QSize screen,
                             std::uint32_t autoColor) {
    reader_.loadBytes(RichTextWriter::toRtf(text));
    QImage picture = renderer_.renderPreview(reader_.document(), attributes, screen, autoColor);
    // The card's page writer decides per channel what lights; the preview follows the same rule.
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = PageWriter::litPixel(row[x], rgb_);
    }
    return picture;
}

QImage LivePreview::black(QSize screen) {
    QImage picture(screen, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    return picture;
}
