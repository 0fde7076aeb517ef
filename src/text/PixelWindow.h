#pragma once

#include <QImage>
#include <QRgb>

// A band of a bitmap held in memory: columns left .. left + width - 1 of every row 0 .. height - 1.
// Drawing into it is clipped to it.
struct PixelWindow {
    QRgb* pixels = nullptr;
    qsizetype stride = 0; // pixels from one row to the next
    int left = 0;
    int width = 0;
    int height = 0;

    QRgb* row(int y) const { return pixels + y * stride; }

    // The whole of a Format_RGB32 image, as columns 0 .. width - 1.
    static PixelWindow of(QImage& image) {
        return {reinterpret_cast<QRgb*>(image.bits()), image.bytesPerLine() / 4, 0, image.width(),
                image.height()};
    }
};
