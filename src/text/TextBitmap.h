#pragma once

#include "base/SourceBitmap.h"
#include "text/TextStrip.h"

#include <QImage>

#include <vector>

// The bitmap of a laid-out text, on black. It holds no picture of the whole text: a read draws
// the band of columns it falls in (at least `bandWidth` wide, normally one screen) and keeps it
// until a read falls outside. Valid as long as the font cache that made its fonts.
class TextBitmap : public SourceBitmap {
public:
    TextBitmap(TextStrip strip, int width, int height, int bandWidth);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void readRow(int y, int x, int count, QRgb* out) override;

    // The whole bitmap as one Format_RGB32 image, for small texts.
    QImage toImage() const;

private:
    void drawBand(int left, int columns);

    TextStrip strip_;
    int width_;
    int height_;
    int bandWidth_;
    std::vector<QRgb> band_;
    int bandLeft_ = 0;
    int bandColumns_ = 0;
};
