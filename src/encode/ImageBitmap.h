#pragma once

#include "base/SourceBitmap.h"

#include <QImage>

// A picture held in memory, read as it is: no scaling, no background.
class ImageBitmap : public SourceBitmap {
public:
    // Any format; kept as 32-bit RGB. A null image is a bitmap of width 0.
    explicit ImageBitmap(const QImage& image = QImage());

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void readRow(int y, int x, int count, QRgb* out) override;

    const QImage& image() const { return image_; }

private:
    QImage image_;
};
