#include "app/LivePreview.h"

#include "encode/PageWriter.h"
#include "encode/ProgramEncoder.h"
#include "richtext/RichTextWriter.h"
#include "text/FontCache.h"
#include "text/TextBitmap.h"
#include "text/TextRenderer.h"

#include <vector>

namespace {

// One screen width of a wider bitmap, from column `origin` on.
class ScreenOf : public SourceBitmap {
public:
    ScreenOf(SourceBitmap& bitmap, int origin, int width) : bitmap_(bitmap), origin_(origin), width_(width) {}
    int width() const override { return std::min(width_, bitmap_.width() - origin_); }
    int height() const override { return bitmap_.height(); }
    void readRow(int y, int x, int count, QRgb* out) override { bitmap_.readRow(y, origin_ + x, count, out); }

private:
    SourceBitmap& bitmap_;
    int origin_;
    int width_;
};

// A laid-out text cut into the card's pages one at a time, by the card's page writer. It keeps
// the fonts its layout was made with.
class TextPages : public PageSource {
public:
    TextPages(std::shared_ptr<FontCache> fonts, std::unique_ptr<TextBitmap> bitmap,
              const SendGeometry& geometry, bool lastFirst)
        : fonts_(std::move(fonts)), bitmap_(std::move(bitmap)), geometry_(geometry), writer_(geometry),
          pageCount_(static_cast<int>(writer_.pageCount(bitmap_->width()))), lastFirst_(lastFirst),
          bytes_(static_cast<std::size_t>(geometry.pageSize())) {}

    const SendGeometry& geometry() const override { return geometry_; }
    int pageCount() const override { return pageCount_; }
    QImage page(int index) override {
        // With effect 2 the card gets the rightmost screen first.
        const int screen = lastFirst_ ? pageCount_ - 1 - index : index;
        ScreenOf one(*bitmap_, screen * geometry_.width, geometry_.width);
        writer_.write(one, false, false, bytes_.data());
        return decode(bytes_.data(), geometry_);
    }

private:
    std::shared_ptr<FontCache> fonts_; // before the bitmap, which draws with them
    std::unique_ptr<TextBitmap> bitmap_;
    SendGeometry geometry_;
    PageWriter writer_;
    int pageCount_;
    bool lastFirst_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace

LivePreview::LivePreview()
    : fonts_(std::make_shared<FontCache>()), renderer_(std::make_unique<TextRenderer>(*fonts_)) {}

LivePreview::~LivePreview() = default;

QImage LivePreview::drawText(const RichText& text, const TextAttributes& attributes, QSize screen,
                             std::uint32_t autoColor) {
    reader_.loadBytes(RichTextWriter::toRtf(text));
    pages_.reset();
    SendGeometry geometry;
    geometry.rgb = static_cast<std::uint8_t>(rgb_);
    geometry.height = static_cast<std::uint8_t>(std::clamp(screen.height(), 0, 255));
    geometry.width = static_cast<std::uint16_t>(std::clamp(screen.width(), 0, 65535));
    if (!geometry.isEncodable() || geometry.height != screen.height() || geometry.width != screen.width()) {
        problem_ = ItemPages::Problem::NoScreen;
        return black(screen);
    }
    // Measured as the encoder measures: a text the card cannot hold is only measured that far.
    const std::int64_t limit = ProgramEncoder::maxBitmapColumns(geometry);
    const std::int64_t width = renderer_->measureText(reader_.document(), attributes, geometry.width, limit);
    if (width <= 0) {
        problem_ = ItemPages::Problem::Empty;
        return black(screen);
    }
    if (width > limit) {
        problem_ = ItemPages::Problem::TooLarge;
        return black(screen);
    }
    problem_ = ItemPages::Problem::None;
    renderer_->setAutoColor(autoColor);
    pages_ = std::make_shared<TextPages>(
        fonts_, renderer_->renderText(reader_.document(), attributes, screen, static_cast<int>(width)),
        geometry, attributes.effect == 2);
    return pages_->page(0);
}

QImage LivePreview::black(QSize screen) {
    QImage picture(screen, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    return picture;
}
