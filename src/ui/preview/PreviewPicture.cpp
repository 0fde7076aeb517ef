#include "ui/preview/PreviewPicture.h"

#include "app/UiText.h"
#include "screen/ScreenPara.h"

#include <QPainter>
#include <QWheelEvent>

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
    pageText_ = texts.lookup(QStringLiteral("previewPage"));
    describe();
}

void PreviewPicture::placeFor(const ScreenPara& screen) {
    // Same 16-bit arithmetic as the connection pane.
    const int h = screen.height();
    const int w = static_cast<std::uint16_t>(h * (screen.xIndex + 3));
    // A window that holds the picture in a layout decides its place; a window placed by hand
    // has it centred across, under the toolbar.
    if (!testAttribute(Qt::WA_LaidOut) && parentWidget() != nullptr && parentWidget()->layout() == nullptr)
        setGeometry((kUnlaidWindowWidth - w) / 2, kUnlaidTop, w, h);
    QImage black(w, h, QImage::Format_RGB32);
    black.fill(Qt::black);
    setPicture(black);
}

void PreviewPicture::setPicture(const QImage& picture) {
    const bool resized = picture.size() != picture_.size();
    picture_ = picture;
    drawnValid_ = false;
    if (resized)
        sizeChanged();
    update();
}

void PreviewPicture::setPage(int page, int pageCount) {
    if (page == page_ && pageCount == pageCount_)
        return;
    page_ = page;
    pageCount_ = pageCount;
    describe();
}

void PreviewPicture::setZoomChoice(int choice) {
    choice = std::clamp(choice, kFit, kMaxZoom);
    if (choice == zoomChoice_)
        return;
    zoomChoice_ = choice;
    drawnValid_ = false;
    sizeChanged();
    update();
}

void PreviewPicture::setLedLook(bool on) {
    if (on == ledLook_)
        return;
    ledLook_ = on;
    drawnValid_ = false;
    update();
}

void PreviewPicture::setPreferredZoom(int zoom) {
    preferredZoom_ = std::clamp(zoom, 1, kMaxZoom);
    updateGeometry();
}

void PreviewPicture::sizeChanged() {
    if (zoomChoice_ != kFit)
        setMinimumSize(sizeHint());
    else
        setMinimumSize(0, 0);
    updateGeometry();
    describe();
}

QSize PreviewPicture::sizeHint() const {
    if (picture_.isNull())
        return QSize(1, 1);
    const int z = zoomChoice_ == kFit ? preferredZoom_ : zoomChoice_;
    // Whole device pixels per LED; the logical size rounds up so none is cut.
    const qreal ratio = devicePixelRatioF();
    return QSize(static_cast<int>(std::ceil(picture_.width() * z / ratio)),
                 static_cast<int>(std::ceil(picture_.height() * z / ratio)));
}

QSize PreviewPicture::minimumSizeHint() const {
    if (picture_.isNull())
        return QSize(1, 1);
    if (zoomChoice_ != kFit)
        return sizeHint();
    return picture_.size();
}

int PreviewPicture::zoom() const {
    if (picture_.isNull())
        return 1;
    if (zoomChoice_ != kFit)
        return zoomChoice_;
    // Counted in device pixels, so a scaled desktop still gives every LED the same square.
    const qreal ratio = devicePixelRatioF();
    const int across = static_cast<int>(std::floor(width() * ratio + 1e-6)) / picture_.width();
    const int down = static_cast<int>(std::floor(height() * ratio + 1e-6)) / picture_.height();
    return std::clamp(std::min(across, down), 1, kMaxZoom);
}

QRect PreviewPicture::pictureRect() const {
    const qreal ratio = devicePixelRatioF();
    const int z = zoom();
    const int deviceW = picture_.width() * z;
    const int deviceH = picture_.height() * z;
    // Whole device pixels from the corner, so no LED straddles a pixel edge; a picture larger
    // than the area starts at its corner.
    const int left = std::max(0, (static_cast<int>(std::floor(width() * ratio)) - deviceW) / 2);
    const int top = std::max(0, (static_cast<int>(std::floor(height() * ratio)) - deviceH) / 2);
    return QRect(qRound(left / ratio), qRound(top / ratio), qRound(deviceW / ratio), qRound(deviceH / ratio));
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    // Only the sign is dark; around it the window's own background shows.
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int z = zoom();
    if (!drawnValid_ || drawn_.size() != picture_.size() * z) {
        look_.draw(picture_, z, ledLook_, drawn_);
        drawnValid_ = true;
    }
    drawn_.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(pictureRect().topLeft(), drawn_);
}

void PreviewPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    describe();
}

void PreviewPicture::describe() {
    const QStringList values = {QString::number(picture_.height()), QString::number(picture_.width()),
                                QString::number(zoom()), QString::number(page_ + 1),
                                QString::number(pageCount_)};
    const QString text = UiText::fill(pageCount_ > 0 ? pageText_ : zoomText_, values);
    setToolTip(text);
    setAccessibleDescription(text);
}

QString PreviewPicture::description() const {
    return accessibleDescription();
}

void PreviewPicture::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}

void PreviewPicture::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // A wheel notch is 120 eighths of a degree; touchpads send less at a time.
    wheel_ += event->angleDelta().y();
    const int steps = wheel_ / 120;
    wheel_ -= steps * 120;
    if (steps != 0)
        emit zoomStepped(steps);
    event->accept();
}
