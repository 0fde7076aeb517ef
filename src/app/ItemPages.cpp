/*
 * Lets the preview show the pages of a compiled stream. fromStream() keeps the stream's first
 * record header, and RecordPages decodes one page at a time from the stream it owns. page() checks
 * the index first, giving black out of range and a null image without a source.
 */
#include "app/ItemPages.h"

#include "encode/StreamPages.h"

namespace {

// The pages of the first record of a stream read back.
class RecordPages : public PageSource {
public:
    RecordPages(const StreamPages& pages, std::vector<std::uint8_t> stream)
        : geometry_(pages.geometry()), stream_(std::move(stream)),
          start_(pages.records().front().offset + RecordHeader::kSize),
          pageCount_(pages.records().front().pageCount()) {}

    const SendGeometry& geometry() const override { return geometry_; }
    int pageCount() const override { return pageCount_; }
    // Pages lie back to back after the record header, each pageSize() bytes long. For example,
    // page 2 starts at the record offset plus kSize plus twice pageSize. The index is not checked
    // here but in ItemPages::page().
    QImage page(int index) override {
        const auto at =
            start_ + static_cast<std::size_t>(index) * static_cast<std::size_t>(geometry_.pageSize());
        return decode(stream_.data() + at, geometry_);
    }

private:
    SendGeometry geometry_;
    std::vector<std::uint8_t> stream_;
    std::size_t start_;
    int pageCount_;
};

} // namespace

ItemPages ItemPages::fromStream(ItemType type, const StreamPages& pages, std::vector<std::uint8_t> stream) {
    return ItemPages(type, pages.records().front().header,
                     std::make_shared<RecordPages>(pages, std::move(stream)));
}

QSize ItemPages::screen() const {
    return source_ ? QSize(source_->geometry().width, source_->geometry().height) : QSize();
}

QImage ItemPages::page(int index) const {
    if (!source_)
        return {};
    if (index < 0 || index >= pageCount()) {
        QImage black(screen(), QImage::Format_RGB32);
        black.fill(qRgb(0, 0, 0));
        return black;
    }
    return source_->page(index);
}
