/*
 * Builds the 10-byte record headers: common fills the fields every record shares, and forBitmap
 * and forTime fill the last two bytes each their own way.
 */
#include "encode/RecordHeader.h"

#include "program/ProgramItem.h"

namespace {

// Keeps the low 8 bits: 300 gives 44, and -1 gives 255.
std::uint8_t low(std::int32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

RecordHeader::Bytes common(const ProgramItem& item, bool moreFollows, std::uint16_t pageCount) {
    RecordHeader::Bytes b{};
    b[RecordHeader::kType] = low(static_cast<std::int32_t>(item.type()));
    b[RecordHeader::kEffect] = low(item.effect);
    b[RecordHeader::kSpeed] = low(item.speed);
    b[RecordHeader::kStay] = low(item.stay);
    b[RecordHeader::kBorder] = low(item.border);
    b[RecordHeader::kMoreFollows] = moreFollows ? 1 : 0;
    // The page count is stored low byte first: 300 pages give 0x2C then 0x01.
    b[RecordHeader::kPageCountLow] = static_cast<std::uint8_t>(pageCount & 0xFF);
    b[RecordHeader::kPageCountHigh] = static_cast<std::uint8_t>(pageCount >> 8);
    return b;
}

} // namespace

RecordHeader::Bytes RecordHeader::forBitmap(const ProgramItem& item, bool moreFollows,
                                            std::uint16_t pageCount) {
    Bytes b = common(item, moreFollows, pageCount);
    b[kBorderColorOrDateDelay] = low(item.borderColor);
    b[kBorderSpeedOrTimeDelay] = low(item.borderSpeed);
    return b;
}

RecordHeader::Bytes RecordHeader::forTime(const ProgramItem& item, bool moreFollows) {
    Bytes b = common(item, moreFollows, 1);
    // The clock's effect byte replaces the item's own effect.
    b[kEffect] = kTimeEffect;
    // Without time details the two delay bytes stay zero.
    if (const TimeDetail* time = item.timeDetail()) {
        b[kBorderColorOrDateDelay] = low(time->dateDelay);
        b[kBorderSpeedOrTimeDelay] = low(time->timeDelay);
    }
    return b;
}
