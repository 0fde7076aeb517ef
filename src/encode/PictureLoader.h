#pragma once

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdint>

// Reads a still picture through the image codec, pixel for pixel, within a memory budget.
class PictureLoader {
public:
    // Largest picture decoded, at 32 bits per pixel: 8 mega-pixels.
    static constexpr std::int64_t kMaxBytes = std::int64_t{32} << 20;

    explicit PictureLoader(const QString& path);

    // The picture's width in columns as its header gives it, before anything is decoded:
    // 0 when the file cannot be read or the picture passes the budget, -1 when the header does
    // not tell.
    int announcedWidth() const;

    // The picture's top `maxRows` rows as 32-bit RGB (rows below never reach the screen).
    // A null image when the file cannot be read or decoding would pass the budget.
    QImage read(int maxRows);
    // How many rows the picture last read has, those cut off included; 0 before a read.
    int rows() const { return rows_; }

private:
    QImageReader reader_;
    QSize size_;
    int rows_ = 0;
};
