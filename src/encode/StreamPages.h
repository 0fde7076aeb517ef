#pragma once

#include "encode/RecordHeader.h"
#include "encode/SendGeometry.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A program stream read back the way the card reads it: records of a 10-byte header and
// `pageCount` pages of bit planes, until the record that says no more follow.
class StreamPages {
public:
    // LED colours as bits of lit(): the planes red, green, blue in stream order.
    static constexpr std::uint8_t kRed = 1;
    static constexpr std::uint8_t kGreen = 2;
    static constexpr std::uint8_t kBlue = 4;

    struct Record {
        std::size_t offset = 0; // of the header in the stream
        RecordHeader::Bytes header{};

        std::uint8_t type() const { return header[RecordHeader::kType]; }
        std::uint8_t effect() const { return header[RecordHeader::kEffect]; }
        bool moreFollows() const { return header[RecordHeader::kMoreFollows] != 0; }
        int pageCount() const {
            return header[RecordHeader::kPageCountLow] | header[RecordHeader::kPageCountHigh] << 8;
        }
    };

    // Splits `stream`, compiled for `geometry`, into records; the stream is copied. Nothing, with
    // the reason in `error`, when the geometry cannot be encoded for, a record runs past the end,
    // or bytes follow the last record. An empty stream has no records.
    static std::optional<StreamPages> read(std::span<const std::uint8_t> stream, const SendGeometry& geometry,
                                           QString* error = nullptr);

    const SendGeometry& geometry() const { return geometry_; }
    const std::vector<Record>& records() const { return records_; }
    int totalPages() const;

    // The LEDs lit at column x, row y of page `page` of record `record` (all in range), as
    // kRed | kGreen | kBlue. A screen with rgb 0 has only a red plane, rgb 1 red and green.
    std::uint8_t lit(std::size_t record, int page, int x, int y) const;

private:
    StreamPages(std::vector<std::uint8_t> stream, const SendGeometry& geometry)
        : stream_(std::move(stream)), geometry_(geometry) {}

    std::vector<std::uint8_t> stream_;
    SendGeometry geometry_;
    std::vector<Record> records_;
};
