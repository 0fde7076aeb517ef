#include "ui/PreviewPicture.h"

#include "screen/ScreenPara.h"

#include <QPainter>

#include <cstdint>

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Preview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPicture::placeFor(const ScreenPara& screen) {
    // Same 16-bit arithmetic as the connection pane.
    const int h = screen.height();
    const int w = static_cast<std::uint16_t>(h * (screen.xIndex + 3));
    setGeometry((kWindowWidth - w) / 2, kTop, w, h);
    QImage black(w, h, QImage::Format_RGB32);
    black.fill(Qt::black);
    setPicture(black);
}

void PreviewPicture::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(rect(), Qt::black);
    // Logical pixels: on a scaled desktop each LED becomes a sharp block of device pixels.
    painter.drawImage(QRect(QPoint(0, 0), picture_.size()), picture_);
}

void PreviewPicture::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}
