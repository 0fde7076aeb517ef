#include "encode/UnlitItems.h"

#include "encode/RecordHeader.h"
#include "program/ProgramItem.h"

#include <algorithm>

std::vector<std::size_t> unlitItems(std::span<const ProgramItem> items, std::span<const std::uint8_t> stream,
                                    const SendGeometry& geometry) {
    std::vector<std::size_t> unlit;
    if (!geometry.isEncodable())
        return unlit;
    const auto pageSize = static_cast<std::size_t>(geometry.pageSize());
    std::size_t at = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ProgramItem& item = items[i];
        if (!item.check)
            continue;
        if (stream.size() - at < RecordHeader::kSize)
            break; // not the stream of these items
        const std::size_t pages = stream[at + RecordHeader::kPageCountLow] |
                                  std::size_t{stream[at + RecordHeader::kPageCountHigh]} << 8;
        const std::size_t begin = at + RecordHeader::kSize;
        const std::size_t end = std::min(stream.size(), begin + pages * pageSize);
        const bool drawn = item.type() == ItemType::Text || item.type() == ItemType::Image ||
                           item.type() == ItemType::Animation;
        // Every bit is an LED, and bits past the screen's width are always 0.
        if (drawn && std::all_of(stream.begin() + static_cast<std::ptrdiff_t>(begin),
                                 stream.begin() + static_cast<std::ptrdiff_t>(end),
                                 [](std::uint8_t b) { return b == 0; }))
            unlit.push_back(i);
        at = end;
    }
    return unlit;
}
