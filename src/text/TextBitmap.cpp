/*
 * Draws the strip into a buffer only for the band of columns being read: readRow redraws the band
 * when a read leaves it, and toImage draws everything at once.
 */
#include "text/TextBitmap.h"

#include <algorithm>

TextBitmap::TextBitmap(TextStrip strip, int width, int height, int bandWidth)
    : strip_(std::move(strip)), width_(std::max(0, width)), height_(std::max(0, height)),
      bandWidth_(std::max(1, bandWidth)) {}

void TextBitmap::readRow(int y, int x, int count, QRgb* out) {
    if (count <= 0)
        return;
    // A new band starts at x and spans a screen where the bitmap is that wide, so later reads
    // along the row reuse it; a longer read gets a band its own length.
    if (x < bandLeft_ || x + count > bandLeft_ + bandColumns_)
        drawBand(x, std::max(count, std::min(bandWidth_, width_ - x)));
    const QRgb* row = band_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bandColumns_);
    std::copy_n(row + (x - bandLeft_), count, out);
}

void TextBitmap::drawBand(int left, int columns) {
    band_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(height_), qRgb(0, 0, 0));
    bandLeft_ = left;
    bandColumns_ = columns;
    strip_.draw({band_.data(), columns, left, columns, height_});
}

QImage TextBitmap::toImage() const {
    QImage image(width_, height_, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    if (!image.isNull())
        strip_.draw(PixelWindow::of(image));
    return image;
}
