/*
 * Lists the checked text, image and animation items whose record in the encoded stream holds only
 * zero bytes, by pairing the stream's records with the checked items in order.
 */
#include "encode/UnlitItems.h"

#include "encode/StreamPages.h"
#include "program/ProgramItem.h"

#include <algorithm>

std::vector<std::size_t> unlitItems(std::span<const ProgramItem> items, std::span<const std::uint8_t> stream,
                                    const SendGeometry& geometry) {
    std::vector<std::size_t> unlit;
    const auto pages = StreamPages::read(stream, geometry);
    if (!pages)
        return unlit; // not a stream of these items
    const auto pageSize = static_cast<std::size_t>(geometry.pageSize());
    auto record = pages->records().begin();
    // Only checked items own a record, so the cursor moves only for them, clock items included;
    // the walk stops early if the records run out first.
    for (std::size_t i = 0; i < items.size() && record != pages->records().end(); ++i) {
        const ProgramItem& item = items[i];
        if (!item.check)
            continue;
        // The body skips the record header and spans pageCount pages, e.g. 3 pages of 512 bytes
        // give 1536 bytes.
        const auto body = stream.subspan(record->offset + RecordHeader::kSize,
                                         static_cast<std::size_t>(record->pageCount()) * pageSize);
        ++record;
        const bool drawn = item.type() == ItemType::Text || item.type() == ItemType::Image ||
                           item.type() == ItemType::Animation;
        // Every bit is an LED, and bits past the screen's width are always 0.
        if (drawn && std::all_of(body.begin(), body.end(), [](std::uint8_t b) { return b == 0; }))
            unlit.push_back(i);
    }
    return unlit;
}
