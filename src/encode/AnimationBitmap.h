#pragma once

#include "base/SourceBitmap.h"
#include "encode/DecodedPictures.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// The strip of an animation: one screen-sized slot per frame of the file, each frame at the
// top-left corner of its slot on black, shrunk to the screen in each direction where it is
// larger. Frames are composed as a viewer shows them (transparent pixels show the frames before,
// or black). A slot is drawn only when its columns are read, so the strip is never held whole;
// reading the slots from left to right decodes every frame once.
class AnimationBitmap : public SourceBitmap {
public:
    // Largest frame decoded, at 32 bits per pixel: 4 mega-pixels. The codec keeps up to two
    // frames of its own besides ours.
    static constexpr std::int64_t kMaxFrameBytes = std::int64_t{16} << 20;

    // A file that cannot be read, or whose frames pass the budget, gives 0 frames.
    AnimationBitmap(const QString& path, int screenWidth, int screenHeight);
    // The same file, already opened (and its first frame decoded) by the file check.
    AnimationBitmap(const QString& path, int screenWidth, int screenHeight,
                    DecodedPictures::Animation opened);
    ~AnimationBitmap() override;

    // Opens the file as the strip does, counts its frames and decodes the first one: what shows
    // that it can be drawn. Nothing, with the reason, when it cannot.
    static std::optional<DecodedPictures::Animation> open(const QString& path, QString* why);

    int frameCount() const { return frameCount_; }
    int width() const override { return slotWidth_ * frameCount_; }
    int height() const override { return slotHeight_; }
    void readRow(int y, int x, int count, QRgb* out) override;

private:
    void start(QSize size, int frames);
    bool openReader();
    void selectFrame(int index);
    void drawSlot(const QImage& frame);

    QString path_;
    int slotWidth_;
    int slotHeight_;
    QSize drawn_;
    int frameCount_ = 0;
    std::unique_ptr<QImageReader> reader_;
    int nextFrame_ = 0;  // the frame the reader decodes next
    int slotFrame_ = -1; // the frame drawn in slot_
    QImage slot_;        // slotWidth_ x slotHeight_, 32-bit RGB
    QImage firstFrame_;  // decoded by the file check, until its slot is drawn
};
