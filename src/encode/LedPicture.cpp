/*
 * Lays out and paints the pages of a StreamPages as LED dots. The constructor computes every
 * position once: a title at the top, then for each record a caption and its pages in rows of up to
 * kMaxRowWidth pixels. draw() fills the image black and paints the title, captions and pages at
 * those positions. The StreamPages is held by reference and must outlive the picture.
 */
#include "encode/LedPicture.h"

#include "encode/StreamPages.h"
#include "text/LabelPainter.h"

#include <algorithm>

namespace {

constexpr int kMargin = 8;
constexpr int kCaptionGap = 4;
constexpr int kRecordGap = 12;
constexpr int kMaxRowWidth = 1920; // pages wrap past this, so long texts stay viewable
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kUnlit = qRgb(36, 36, 36);

// The pixels of one LED inside its scale x scale cell: a round-ish dot with a gap around it.
std::vector<QPoint> dotMask(int scale) {
    if (scale == 1)
        return {QPoint(0, 0)};
    // For example, scale 8 gives gap 2, a dot 6 pixels across and r 3; a corner cell 2.5 by 2.5
    // from the centre scores 12.5 against 7.2 and is dropped. Scales 2 and 3 give a plain 1- or
    // 2-pixel square.
    const int gap = std::max(1, scale / 4);
    const int d = scale - gap;
    const double r = d / 2.0;
    std::vector<QPoint> mask;
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
            const double dx = x + 0.5 - r;
            const double dy = y + 0.5 - r;
            // A little inside the circle, so that even a 3-pixel dot loses its corners.
            if (d <= 2 || dx * dx + dy * dy <= 0.8 * r * r)
                mask.emplace_back(x, y);
        }
    }
    return mask;
}

QRgb ledColour(std::uint8_t lit) {
    // An LED with no channel lit shows as dim grey, so it stays visible on the black background.
    if (lit == 0)
        return kUnlit;
    return qRgb(lit & StreamPages::kRed ? 255 : 0, lit & StreamPages::kGreen ? 255 : 0,
                lit & StreamPages::kBlue ? 255 : 0);
}

} // namespace

LedPicture::LedPicture(const StreamPages& pages, int scale, QImage title, std::vector<QImage> captions)
    : pages_(pages), scale_(scale), title_(std::move(title)), captions_(std::move(captions)),
      dot_(dotMask(scale)) {
    layout();
}

void LedPicture::layout() {
    const auto& records = pages_.records();
    const int pageW = pages_.geometry().width * scale_;
    const int pageH = pages_.geometry().height * scale_;
    const int gap = std::max(4, 2 * scale_);
    int mostPages = 1;
    for (const auto& r : records)
        mostPages = std::max(mostPages, r.pageCount());
    // Never more per row than the longest record has pages, and never fewer than one. A 96-column
    // screen at scale 8 is 768 pixels wide with a 16-pixel gap, so 1936 / 784 gives 2.
    const int perRow = std::clamp((kMaxRowWidth + gap) / (pageW + gap), 1, mostPages);
    int width = perRow * pageW + (perRow - 1) * gap;
    width = std::max(width, title_.width());
    for (const QImage& c : captions_)
        width = std::max(width, c.width());

    int y = kMargin + LabelPainter::kHeight + kRecordGap;
    captionAt_.clear();
    placed_.clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
        captionAt_.emplace_back(kMargin, y);
        y += LabelPainter::kHeight + kCaptionGap;
        const int count = records[i].pageCount();
        for (int p = 0; p < count; ++p) {
            const int row = p / perRow;
            const int column = p % perRow;
            placed_.push_back({i, p, QPoint(kMargin + column * (pageW + gap), y + row * (pageH + gap))});
        }
        // Rows are rounded up: 5 pages at 2 per row take 3 rows.
        const int rows = (count + perRow - 1) / perRow;
        y += rows > 0 ? rows * pageH + (rows - 1) * gap : 0;
        y += kRecordGap;
    }
    // The last record's trailing gap is taken back and replaced by the bottom margin.
    size_ = QSize(width + 2 * kMargin, y - kRecordGap + kMargin);
}

QImage LedPicture::draw() const {
    QImage image(size_, QImage::Format_RGB32);
    // An image too large to allocate comes back null and is returned as it is.
    if (image.isNull())
        return image;
    image.fill(kBlack);
    const auto blit = [&image](const QImage& caption, QPoint at) {
        if (caption.isNull())
            return;
        const QImage source = caption.convertToFormat(QImage::Format_RGB32);
        // Captions are clipped at the bottom and right edges of the picture.
        for (int y = 0; y < source.height() && at.y() + y < image.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(image.scanLine(at.y() + y)) + at.x();
            std::copy_n(from, std::min(source.width(), image.width() - at.x()), to);
        }
    };
    blit(title_, QPoint(kMargin, kMargin));
    for (std::size_t i = 0; i < captionAt_.size() && i < captions_.size(); ++i)
        blit(captions_[i], captionAt_[i]);
    for (const Placed& page : placed_)
        drawPageAt(image, page.at, pages_, page.record, page.page, scale_, dot_);
    return image;
}

QImage LedPicture::drawPage(const StreamPages& pages, std::size_t record, int page, int scale) {
    const SendGeometry& g = pages.geometry();
    QImage image(g.width * scale, g.height * scale, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(kBlack);
    // The dot mask is rebuilt on each call, since no instance holds one here.
    drawPageAt(image, QPoint(0, 0), pages, record, page, scale, dotMask(scale));
    return image;
}

void LedPicture::drawPageAt(QImage& image, QPoint at, const StreamPages& pages, std::size_t record, int page,
                            int scale, const std::vector<QPoint>& dot) {
    const SendGeometry& g = pages.geometry();
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const QRgb colour = ledColour(pages.lit(record, page, x, y));
            const QPoint cell = at + QPoint(x * scale, y * scale);
            // Pixels are written directly, so the image must already cover width times scale by
            // height times scale from at.
            for (const QPoint& m : dot)
                reinterpret_cast<QRgb*>(image.scanLine(cell.y() + m.y()))[cell.x() + m.x()] = colour;
        }
    }
}
