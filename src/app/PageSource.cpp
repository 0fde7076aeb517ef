/*
 * Decodes a page stored as bit planes into an image. Plane p starts p * planeSize bytes in, each
 * row takes bytesPerRow bytes, and a set bit lights that plane's channel at full strength.
 */
#include "app/PageSource.h"

#include <algorithm>

QImage PageSource::decode(const std::uint8_t* page, const SendGeometry& geometry) {
    QImage image(geometry.width, geometry.height, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    const int bytesPerRow = geometry.bytesPerRow();
    const int planeSize = geometry.planeSize();
    // Colour modes past 2 still have their extra planes, but only red is ever filled.
    const int planes = std::min(3, geometry.rgb + 1);
    constexpr QRgb kChannel[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int p = 0; p < planes; ++p) {
        for (int y = 0; y < geometry.height; ++y) {
            const std::uint8_t* row = page + p * planeSize + y * bytesPerRow;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < geometry.width; ++x) {
                // Bits run most significant first: x = 10 reads byte 1 under mask 0x80 >> 2, which
                // is 0x20.
                if (row[x >> 3] & (0x80 >> (x & 7)))
                    line[x] |= kChannel[p];
            }
        }
    }
    return image;
}
