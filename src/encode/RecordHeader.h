#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class ProgramItem;

// The 10-byte header in front of every item record. The attributes are the item's list
// positions, sent as their low bytes; the card gives them their meaning.
class RecordHeader {
public:
    static constexpr std::size_t kSize = 10;
    using Bytes = std::array<std::uint8_t, kSize>;

    enum Offset : std::size_t {
        kType = 0,
        kEffect = 1,
        kSpeed = 2,
        kStay = 3,
        kBorder = 4,
        kMoreFollows = 5,
        kPageCountLow = 6,
        kPageCountHigh = 7,
        kBorderColorOrDateDelay = 8,
        kBorderSpeedOrTimeDelay = 9,
    };

    // The card draws the clock itself; this effect byte tells it so.
    static constexpr std::uint8_t kTimeEffect = 8;

    // Text, image and animation records.
    static Bytes forBitmap(const ProgramItem& item, bool moreFollows, std::uint16_t pageCount);
    // Clock records: always one (blank) page, the delays in place of the border colour and speed.
    static Bytes forTime(const ProgramItem& item, bool moreFollows);
};
