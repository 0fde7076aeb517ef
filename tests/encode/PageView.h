#pragma once

#include "encode/RecordHeader.h"
#include "encode/SendGeometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The LEDs one page of a record lights.
class PageView {
public:
    enum Plane { kRed = 0, kGreen = 1, kBlue = 2 };

    // Page `page` of the record that starts at `record` in the stream.
    PageView(const std::vector<std::uint8_t>& stream, const SendGeometry& geometry, std::size_t record,
             int page)
        : geometry_(geometry), bytes_(stream.data() + record + RecordHeader::kSize +
                                      static_cast<std::size_t>(page) * geometry.pageSize()) {}

    bool lit(int plane, int x, int y) const {
        const std::uint8_t byte =
            bytes_[plane * geometry_.planeSize() + y * geometry_.bytesPerRow() + (x >> 3)];
        return (byte & (0x80 >> (x & 7))) != 0;
    }
    // The planes lit at (x, y) as bits: 1 red, 2 green, 4 blue.
    int colour(int x, int y) const {
        int c = 0;
        for (int plane = 0; plane < 3 && plane <= geometry_.rgb; ++plane)
            c |= lit(plane, x, y) ? 1 << plane : 0;
        return c;
    }

private:
    SendGeometry geometry_;
    const std::uint8_t* bytes_;
};
