/*
 * Parses a compiled stream back into records as the card walks it, and reads single LEDs from
 * their pages. read copies the stream, then steps header by header, sizing each record from its
 * page count and the geometry's page size, and rejects a cut-off header or body, bytes after the
 * last record, or an end reached while more are announced. lit finds a pixel's byte and bit in the
 * red plane and tests the same offset in each further plane.
 */
#include "encode/StreamPages.h"

#include <algorithm>

namespace {

std::optional<StreamPages> fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

std::optional<StreamPages> StreamPages::read(std::span<const std::uint8_t> stream,
                                             const SendGeometry& geometry, QString* error) {
    if (!geometry.isEncodable())
        return fail(error, QStringLiteral("no program can be encoded for a screen of %1 x %2")
                               .arg(geometry.height)
                               .arg(geometry.width));
    StreamPages pages(std::vector<std::uint8_t>(stream.begin(), stream.end()), geometry);
    const std::size_t size = stream.size();
    const auto pageSize = static_cast<std::size_t>(geometry.pageSize());
    std::size_t at = 0;
    // An empty stream never enters the loop and yields zero records.
    while (at < size) {
        if (size - at < RecordHeader::kSize)
            return fail(error, QStringLiteral("record %1 at byte %2: the stream ends inside its header")
                                   .arg(pages.records_.size() + 1)
                                   .arg(at));
        Record record;
        record.offset = at;
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(at), RecordHeader::kSize,
                    record.header.begin());
        // For example 3 pages of 128 bytes give a 384-byte body.
        const std::size_t body = static_cast<std::size_t>(record.pageCount()) * pageSize;
        // Cannot underflow: the check above leaves at least a header's worth of bytes.
        if (size - at - RecordHeader::kSize < body)
            return fail(error,
                        QStringLiteral("record %1 at byte %2 announces %3 pages, the stream ends first")
                            .arg(pages.records_.size() + 1)
                            .arg(at)
                            .arg(record.pageCount()));
        at += RecordHeader::kSize + body;
        pages.records_.push_back(record);
        // The card stops at the record that says it is the last.
        if (!record.moreFollows() && at < size)
            return fail(error, QStringLiteral("%1 bytes follow the last record").arg(size - at));
        // A record that announces more must be followed by another.
        if (record.moreFollows() && at == size)
            return fail(error, QStringLiteral("the stream ends where record %1 says more follow")
                                   .arg(pages.records_.size()));
    }
    return pages;
}

// Adds the page counts of all records, empty ones adding nothing.
int StreamPages::totalPages() const {
    int total = 0;
    for (const Record& r : records_)
        total += r.pageCount();
    return total;
}

std::uint8_t StreamPages::lit(std::size_t record, int page, int x, int y) const {
    const int planeSize = geometry_.planeSize();
    const std::size_t start = records_[record].offset + RecordHeader::kSize +
                              static_cast<std::size_t>(page) * static_cast<std::size_t>(geometry_.pageSize());
    // Example: x 13, y 2 with 8 bytes per row gives cell 17 and bit 0x80 >> 5 = 0x04.
    const std::size_t cell = start + static_cast<std::size_t>(y * geometry_.bytesPerRow() + (x >> 3));
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
    // Modes past 2 still have their extra planes, but only red is ever filled.
    const int planes = std::min(3, geometry_.rgb + 1);
    std::uint8_t colour = 0;
    for (int p = 0; p < planes; ++p) {
        // Plane p sits p plane sizes after the red plane; a set bit lights colour bit p.
        if (stream_[cell + static_cast<std::size_t>(p * planeSize)] & bit)
            colour |= static_cast<std::uint8_t>(1 << p);
    }
    return colour;
}
