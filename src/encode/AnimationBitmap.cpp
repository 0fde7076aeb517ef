/*
 * Presents an animation file as a wide strip read row by row, one screen-sized slot per frame,
 * decoding frames only as their slot is read. readRow splits each request at slot edges and has
 * selectFrame draw each piece's frame. selectFrame keeps a slot already drawn, uses the frame the
 * file check decoded, or steps the reader forward, reopening the file to go back. Both
 * constructors end in start, which fixes the drawn size, frame count and slot.
 */
#include "encode/AnimationBitmap.h"

#include "encode/DecodeBudget.h"

#include <algorithm>
#include <climits>
#include <cstring>

AnimationBitmap::AnimationBitmap(const QString& path, int screenWidth, int screenHeight)
    : path_(path), slotWidth_(std::max(1, screenWidth)), slotHeight_(std::max(0, screenHeight)) {
    if (!openReader())
        return;
    const QSize size = reader_->size();
    // An unreadable, empty or over-budget size leaves reader_ null and frameCount_ 0, so width()
    // is 0.
    if (!size.isValid() || size.isEmpty() || !DecodeBudget::fits(size, kMaxFrameBytes)) {
        reader_.reset();
        return;
    }
    start(size, reader_->imageCount());
}

AnimationBitmap::AnimationBitmap(const QString& path, int screenWidth, int screenHeight,
                                 DecodedPictures::Animation opened)
    : path_(path), slotWidth_(std::max(1, screenWidth)), slotHeight_(std::max(0, screenHeight)),
      reader_(std::move(opened.reader)), nextFrame_(1), firstFrame_(std::move(opened.firstFrame)) {
    start(opened.size, opened.frameCount);
}

void AnimationBitmap::start(QSize size, int frames) {
    // A frame never grows; a larger one is squeezed to the screen in that direction only.
    drawn_ = QSize(std::min(size.width(), slotWidth_), std::min(size.height(), slotHeight_));
    // More frames than the strip's columns can number never fit a record anyway.
    frameCount_ = std::max(std::min(frames, INT_MAX / slotWidth_), 0);
    slot_ = QImage(slotWidth_, slotHeight_, QImage::Format_RGB32);
}

std::optional<DecodedPictures::Animation> AnimationBitmap::open(const QString& path, QString* why) {
    DecodedPictures::Animation out;
    out.reader = std::make_unique<QImageReader>(path);
    out.size = out.reader->size();
    // frameCount is set only once the earlier tests pass, and a count of 0 or less fails the open.
    if (!out.reader->canRead() || !out.size.isValid() || out.size.isEmpty() ||
        !DecodeBudget::fits(out.size, kMaxFrameBytes) || (out.frameCount = out.reader->imageCount()) <= 0) {
        *why = QStringLiteral("no frame size or no frame");
        return std::nullopt;
    }
    DecodeBudget budget(kMaxFrameBytes);
    if (!out.reader->read(&out.firstFrame)) {
        *why = out.reader->errorString();
        return std::nullopt;
    }
    return out;
}

AnimationBitmap::~AnimationBitmap() = default;

bool AnimationBitmap::openReader() {
    reader_ = std::make_unique<QImageReader>(path_);
    // A new reader starts again at the first frame.
    nextFrame_ = 0;
    return reader_->canRead();
}

void AnimationBitmap::readRow(int y, int x, int count, QRgb* out) {
    while (count > 0) {
        // For example, with 128-wide slots x = 300 is frame 2, column 44; at most 84 pixels come
        // from that slot before the loop moves on to frame 3.
        const int frame = x / slotWidth_;
        const int column = x % slotWidth_;
        const int n = std::min(count, slotWidth_ - column);
        selectFrame(frame);
        const auto* line = reinterpret_cast<const QRgb*>(slot_.constScanLine(y));
        std::memcpy(out, line + column, static_cast<std::size_t>(n) * sizeof(QRgb));
        out += n;
        x += n;
        count -= n;
    }
}

void AnimationBitmap::selectFrame(int index) {
    if (index == slotFrame_)
        return;
    slotFrame_ = index;
    // The frame the check decoded is used once, then released.
    if (index == 0 && !firstFrame_.isNull()) {
        drawSlot(firstFrame_);
        firstFrame_ = QImage();
        return;
    }
    // The codec composes each frame on the ones before, so it only steps forward.
    if (index < nextFrame_ && !openReader()) {
        drawSlot(QImage());
        return;
    }
    QImage frame;
    DecodeBudget budget(kMaxFrameBytes);
    // Decodes every frame up to index and keeps only the last, so each frame is composed on those
    // before it.
    while (nextFrame_ <= index) {
        frame = QImage();
        // A frame that fails to decode leaves its slot black.
        reader_->read(&frame);
        ++nextFrame_;
    }
    drawSlot(frame);
}

void AnimationBitmap::drawSlot(const QImage& frame) {
    // Columns and rows beyond the drawn size stay black.
    slot_.fill(qRgb(0, 0, 0));
    if (frame.isNull() || drawn_.isEmpty())
        return;
    // Premultiplied colours are the frame drawn over black: transparent pixels stay black.
    QImage image = frame.convertToFormat(frame.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                 : QImage::Format_RGB32);
    if (image.size() != drawn_)
        image = image.scaled(drawn_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int columns = std::min(image.width(), drawn_.width());
    const int rows = std::min(image.height(), drawn_.height());
    for (int y = 0; y < rows; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(slot_.scanLine(y));
        for (int x = 0; x < columns; ++x)
            to[x] = from[x] | 0xFF000000u;
    }
}
