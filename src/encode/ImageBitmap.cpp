/*
 * Converts the image once to 32-bit RGB, so each row reads as a plain copy of QRgb values.
 */
#include "encode/ImageBitmap.h"

#include <cstring>

ImageBitmap::ImageBitmap(const QImage& image)
    : image_(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32)) {}

void ImageBitmap::readRow(int y, int x, int count, QRgb* out) {
    const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    std::memcpy(out, line + x, static_cast<std::size_t>(count) * sizeof(QRgb));
}
