#pragma once

#include "base/SourceBitmap.h"

#include <algorithm>

// A bitmap of one colour, as wide as asked, drawn only as it is read.
class SolidBitmap : public SourceBitmap {
public:
    SolidBitmap(int width, int height, QRgb colour) : width_(width), height_(height), colour_(colour) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    void readRow(int, int, int count, QRgb* out) override { std::fill(out, out + count, colour_); }

private:
    int width_;
    int height_;
    QRgb colour_;
};
