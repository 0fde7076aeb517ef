#include "app/LivePreview.h"

#include "richtext/RichTextWriter.h"

LivePreview::LivePreview() : renderer_(fonts_) {}

QImage LivePreview::drawText(const RichText& text, const TextAttributes& attributes, QSize screen,
                             std::uint32_t autoColor) {
    reader_.loadBytes(RichTextWriter::toRtf(text));
    return renderer_.renderPreview(reader_.document(), attributes, screen, autoColor);
}

QImage LivePreview::black(QSize screen) {
    QImage picture(screen, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    return picture;
}
