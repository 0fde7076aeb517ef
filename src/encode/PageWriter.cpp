#include "encode/PageWriter.h"

#include "base/SourceBitmap.h"

#include <algorithm>
#include <cstring>

namespace {

// 224 is 0xE0: a channel is on when its top three bits are all set.
constexpr std::uint32_t kOnBits = 0xE0;
static_assert(PageWriter::kOnThreshold == kOnBits);

inline std::uint32_t on(QRgb pixel, int shift) {
    return ((pixel >> shift) & kOnBits) == kOnBits ? 1u : 0u;
}

} // namespace

QRgb PageWriter::litPixel(QRgb pixel, int rgb) {
    const int planes = rgb == 1 ? 2 : rgb == 2 ? 3 : 1;
    const int red = on(pixel, 16) != 0 ? 255 : 0;
    const int green = planes > 1 && on(pixel, 8) != 0 ? 255 : 0;
    const int blue = planes > 2 && on(pixel, 0) != 0 ? 255 : 0;
    return qRgb(red, green, blue);
}

PageWriter::PageWriter(const SendGeometry& geometry)
    : geometry_(geometry), bytesPerRow_(geometry.bytesPerRow()), planeSize_(geometry.planeSize()),
      pageSize_(geometry.pageSize()), planesFilled_(geometry.rgb == 1   ? 2
                                                    : geometry.rgb == 2 ? 3
                                                                        : 1),
      row_(geometry.width) {}

std::int64_t PageWriter::pageCount(std::int64_t columns) const {
    return columns <= 0 ? 0 : (columns + geometry_.width - 1) / geometry_.width;
}

void PageWriter::write(SourceBitmap& bitmap, bool imageFilter, bool lastFirst, std::uint8_t* out) {
    // A picture pixel with a channel the screen lacks stays dark rather than showing as red:
    // on a red-only screen green and blue must be 0, on a red-green screen blue must be 0.
    std::uint32_t rejectMask = 0;
    if (imageFilter && geometry_.rgb == 0)
        rejectMask = 0x00FFFF;
    else if (imageFilter && geometry_.rgb == 1)
        rejectMask = 0x0000FF;

    const std::int64_t pages = pageCount(bitmap.width());
    for (std::int64_t k = 0; k < pages; ++k) {
        const std::int64_t slot = lastFirst ? pages - 1 - k : k;
        writePage(bitmap, static_cast<int>(k * geometry_.width), rejectMask, out + slot * pageSize_);
    }
}

void PageWriter::writePage(SourceBitmap& bitmap, int origin, std::uint32_t rejectMask, std::uint8_t* page) {
    std::memset(page, 0, static_cast<std::size_t>(pageSize_));
    const int columns = std::min<int>(geometry_.width, bitmap.width() - origin);
    const int rows = std::min<int>(geometry_.height, bitmap.height());
    QRgb* row = row_.data();
    for (int y = 0; y < rows; ++y) {
        bitmap.readRow(y, origin, columns, row);
        std::uint8_t* red = page + y * bytesPerRow_;
        for (int x0 = 0, byte = 0; x0 < columns; x0 += 8, ++byte) {
            const int n = std::min(8, columns - x0);
            std::uint32_t r = 0, g = 0, b = 0;
            for (int i = 0; i < n; ++i) {
                const QRgb p = row[x0 + i];
                // Bit 7 of a channel stays set when its bits 7, 6 and 5 all are.
                const std::uint32_t lit = (p & rejectMask) == 0 ? p & (p << 1) & (p << 2) : 0u;
                r = (r << 1) | ((lit >> 23) & 1u);
                g = (g << 1) | ((lit >> 15) & 1u);
                b = (b << 1) | ((lit >> 7) & 1u);
            }
            const int pad = 8 - n; // bits past the last column stay 0
            red[byte] = static_cast<std::uint8_t>(r << pad);
            if (planesFilled_ > 1)
                red[planeSize_ + byte] = static_cast<std::uint8_t>(g << pad);
            if (planesFilled_ > 2)
                red[2 * planeSize_ + byte] = static_cast<std::uint8_t>(b << pad);
        }
    }
}
