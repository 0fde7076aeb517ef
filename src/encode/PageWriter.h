#pragma once

#include "encode/SendGeometry.h"

#include <QRgb>

#include <cstdint>
#include <vector>

class SourceBitmap;

// Cuts a bitmap into screen-sized pages of bit planes: red, then green, then blue, each row
// packed with the leftmost pixel in the most significant bit.
class PageWriter {
public:
    // Channels at or above this value light their LED.
    static constexpr int kOnThreshold = 224;

    // What the sign lights for a text pixel on a screen of colour mode `rgb` (0 red, 1 red and
    // green, 2 full colour): each channel the screen has is full when it reaches the threshold,
    // every other channel dark.
    static QRgb litPixel(QRgb pixel, int rgb);

    // The geometry must be encodable.
    explicit PageWriter(const SendGeometry& geometry);

    // Pages a bitmap of `columns` columns fills: columns / screen width, rounded up.
    std::int64_t pageCount(std::int64_t columns) const;

    // Writes all pageCount(bitmap.width()) pages to `out`, which holds that many pages.
    // `imageFilter` leaves dark the pixels with a colour the screen cannot show (pictures only).
    // With `lastFirst` the page of the rightmost columns comes first. Either way the bitmap is
    // read page by page from the left, so a lazily drawn bitmap is asked for its columns in order.
    void write(SourceBitmap& bitmap, bool imageFilter, bool lastFirst, std::uint8_t* out);

private:
    void writePage(SourceBitmap& bitmap, int origin, std::uint32_t rejectMask, std::uint8_t* page);

    SendGeometry geometry_;
    int bytesPerRow_;
    int planeSize_;
    int pageSize_;
    int planesFilled_;
    std::vector<QRgb> row_;
};
