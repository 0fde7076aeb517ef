#include "ui/preview/PreviewPicture.h"

#include "app/UiText.h"
#include "screen/ScreenPara.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    applyTexts(UiText(QString()));
}

void PreviewPicture::applyTexts(const UiText& texts) {
    setAccessibleName(texts.lookup(QStringLiteral("preview")));
    zoomText_ = texts.lookup(QStringLiteral("previewZoom"));
    describeZoom();
}

void PreviewPicture::placeFor(const ScreenPara& screen) {
    // Same 16-bit arithmetic as the connection pane.
    const int h = screen.height();
    const int w = static_cast<std::uint16_t>(h * (screen.xIndex + 3));
    // A window that holds the picture in a layout decides its place; a window placed by hand
    // has it centred across, under the toolbar.
    if (!testAttribute(Qt::WA_LaidOut))
        setGeometry((kUnlaidWindowWidth - w) / 2, kUnlaidTop, w, h);
    QImage black(w, h, QImage::Format_RGB32);
    black.fill(Qt::black);
    setPicture(black);
}

void PreviewPicture::setPicture(const QImage& picture) {
    const bool resized = picture.size() != picture_.size();
    picture_ = picture;
    scaled_ = QImage();
    if (resized)
        updateGeometry();
    describeZoom();
    update();
}

QSize PreviewPicture::sizeHint() const {
    return picture_.isNull() ? QSize(1, 1) : picture_.size();
}

QSize PreviewPicture::minimumSizeHint() const {
    return sizeHint();
}

int PreviewPicture::zoom() const {
    if (picture_.isNull())
        return 1;
    // Counted in device pixels, so a scaled desktop still gives every LED the same square.
    const qreal ratio = devicePixelRatioF();
    const int across = static_cast<int>(std::floor(width() * ratio + 1e-6)) / picture_.width();
    const int down = static_cast<int>(std::floor(height() * ratio + 1e-6)) / picture_.height();
    return std::max(1, std::min(across, down));
}

QRect PreviewPicture::pictureRect() const {
    const qreal ratio = devicePixelRatioF();
    const int z = zoom();
    const int deviceW = picture_.width() * z;
    const int deviceH = picture_.height() * z;
    // Whole device pixels from the corner, so no LED straddles a pixel edge.
    const int left = (static_cast<int>(std::floor(width() * ratio)) - deviceW) / 2;
    const int top = (static_cast<int>(std::floor(height() * ratio)) - deviceH) / 2;
    return QRect(qRound(left / ratio), qRound(top / ratio), qRound(deviceW / ratio), qRound(deviceH / ratio));
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Only the sign is black; around it the window's own background shows.
    if (picture_.isNull())
        return;
    const int z = zoom();
    if (scaled_.isNull() || shownZoom_ != z) {
        // Each LED becomes a block of z x z copies: no filtering, whatever the platform does.
        scaled_ = picture_.scaled(picture_.size() * z, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        shownZoom_ = z;
    }
    scaled_.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(pictureRect().topLeft(), scaled_);
}

void PreviewPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    describeZoom();
}

void PreviewPicture::describeZoom() {
    const QString text =
        UiText::fill(zoomText_, {QString::number(picture_.height()), QString::number(picture_.width()),
                                 QString::number(zoom())});
    setToolTip(text);
    setAccessibleDescription(text);
}

void PreviewPicture::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}
