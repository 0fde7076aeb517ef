#pragma once

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

// What the file check of a compile decoded, kept for the encoder of the same compile, so every
// picture is decoded (and every animation scanned) once. Pictures stay until this object goes, for
// every item showing them; an animation's reader serves one item.
class DecodedPictures {
public:
    // Pictures kept at once, at 32 bits per pixel; past it the encoder decodes again.
    static constexpr std::int64_t kBudget = std::int64_t{64} << 20;
    // Animations kept open at once: each holds its file open.
    static constexpr std::size_t kMaxAnimations = 64;

    // A still picture: its top rows as the loader reads them, and how many rows the file has.
    struct Picture {
        QImage image;
        int rows = 0;
    };
    // An animation whose frames were counted and whose first frame was decoded; the reader
    // decodes the second frame next.
    struct Animation {
        std::unique_ptr<QImageReader> reader;
        QSize size; // of a frame, as the reader gave it before decoding
        int frameCount = 0;
        QImage firstFrame;
    };

    // Keeps the picture of the file at `path` unless the budget is spent.
    void keep(const QString& path, Picture picture);
    void keep(const QString& path, Animation animation);
    // The kept picture of `path`; nothing when none is.
    std::optional<Picture> picture(const QString& path) const;
    bool hasAnimation(const QString& path) const { return animations_.count(path) != 0; }
    // The kept animation of `path`, no longer kept; nothing when none is.
    std::optional<Animation> takeAnimation(const QString& path);

private:
    static std::int64_t bytesOf(const QImage& image) { return image.sizeInBytes(); }

    std::map<QString, Picture> pictures_;
    std::map<QString, Animation> animations_;
    std::int64_t bytes_ = 0;
};
