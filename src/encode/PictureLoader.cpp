#include "encode/PictureLoader.h"

#include "encode/DecodeBudget.h"

#include <QPainter>

#include <algorithm>

PictureLoader::PictureLoader(const QString& path) : reader_(path), size_(reader_.size()) {}

int PictureLoader::announcedWidth() const {
    if (!reader_.canRead())
        return 0;
    if (!size_.isValid())
        return -1;
    return DecodeBudget::fits(size_, kMaxBytes) ? size_.width() : 0;
}

QImage PictureLoader::read(int maxRows) {
    if (announcedWidth() == 0)
        return {};
    QImage image;
    {
        DecodeBudget budget(kMaxBytes);
        if (!reader_.read(&image))
            return {};
    }
    // A codec that announced no size may have decoded a compact format that would grow past
    // the budget at 32 bits per pixel.
    if (!DecodeBudget::fits(QSize(image.width(), std::min(image.height(), maxRows)), kMaxBytes))
        return {};
    rows_ = image.height();
    if (image.height() > maxRows)
        image = image.copy(0, 0, image.width(), maxRows);
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    // A transparent pixel is no light: the picture is drawn over black, as a GIF frame is.
    QImage overBlack(image.size(), QImage::Format_RGB32);
    if (overBlack.isNull())
        return {};
    overBlack.fill(Qt::black);
    QPainter painter(&overBlack);
    painter.drawImage(0, 0, image);
    return overBlack;
}
