/*
 * Builds the 64-byte frames sent to the card: a private constructor fills the header, each factory
 * writes its data bytes, and seal() must come last since it checksums bytes 0..61; report() then
 * prefixes the HID report number.
 */
#include "link/CardFrame.h"

#include "link/CardCrc.h"

#include <algorithm>

CardFrame::CardFrame(std::uint8_t address, std::uint8_t command, std::uint8_t length) {
    bytes_[kAddressOffset] = address;
    bytes_[kCommandOffset] = command;
    bytes_[kMarkerOffset] = kMarker;
    bytes_[kLengthOffset] = length;
}

void CardFrame::seal() {
    // The CRC goes out low byte first, and crc() reads it back in the same order.
    const std::uint16_t value = cardCrc16(std::span(bytes_).first(kCrcOffset));
    bytes_[kCrcOffset] = static_cast<std::uint8_t>(value & 0xFFU);
    bytes_[kCrcOffset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t CardFrame::crc() const {
    return static_cast<std::uint16_t>(bytes_[kCrcOffset] | (bytes_[kCrcOffset + 1] << 8));
}

CardFrame::Report CardFrame::report() const {
    Report r{};
    // Index 0 stays zero as the report number, so the frame starts at index 1.
    std::copy(bytes_.begin(), bytes_.end(), r.begin() + 1);
    return r;
}

CardFrame CardFrame::bare(std::uint8_t address, FrameCommand command) {
    CardFrame f(address, code(command), 0);
    f.seal();
    return f;
}

CardFrame CardFrame::handshake(std::uint8_t address) {
    return bare(address, FrameCommand::Handshake);
}

CardFrame CardFrame::initial(std::uint8_t address) {
    return bare(address, FrameCommand::Initial);
}

CardFrame CardFrame::time(std::uint8_t address, const CardTime& clock) {
    // The card expects length 7 although eight clock bytes follow.
    CardFrame f(address, code(FrameCommand::SetTime), 7);
    auto* d = f.bytes_.data() + kDataOffset;
    // The year is written low byte first, like the CRC.
    d[0] = static_cast<std::uint8_t>(clock.year & 0xFFU);
    d[1] = static_cast<std::uint8_t>(clock.year >> 8);
    d[2] = clock.month;
    d[3] = clock.day;
    d[4] = clock.hour;
    d[5] = clock.minute;
    d[6] = clock.second;
    d[7] = clock.dayOfWeek;
    f.seal();
    return f;
}

CardFrame CardFrame::block(std::uint8_t address, std::span<const std::uint8_t> stream, std::uint16_t index,
                           std::uint16_t count) {
    // Example: a 120-byte stream has count 3; index 2 starts at 108, rest is 12, so the payload is
    // 12 and the length 16.
    const std::size_t offset = std::size_t{index} * kBlockPayload;
    // An index past the stream's end gives rest 0, so that frame carries only the index and count.
    const std::size_t rest = offset < stream.size() ? stream.size() - offset : 0;
    const bool last = std::size_t{index} + 1 >= count;
    // Every block but the last is full; the last carries what is left of the stream.
    const std::size_t payload = std::min(rest, kBlockPayload);
    // Blocks before the last report length 58, the whole data area: 4 header bytes plus 54 payload
    // bytes.
    const std::uint8_t length = last ? static_cast<std::uint8_t>((rest + kBlockHeader) & 0xFFU)
                                     : static_cast<std::uint8_t>(kDataSize);
    CardFrame f(address, code(FrameCommand::ProgramBlock), length);
    auto* d = f.bytes_.data() + kDataOffset;
    d[0] = static_cast<std::uint8_t>(index & 0xFFU);
    d[1] = static_cast<std::uint8_t>(index >> 8);
    d[2] = static_cast<std::uint8_t>(count & 0xFFU);
    d[3] = static_cast<std::uint8_t>(count >> 8);
    if (payload > 0)
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(offset), payload, d + kBlockHeader);
    f.seal();
    return f;
}

CardFrame CardFrame::parameters(std::uint8_t address, FrameCommand command, const ParaBlock& para) {
    // The length is the parameter block's byte count, and its bytes fill the data area from offset
    // 4.
    CardFrame f(address, code(command), static_cast<std::uint8_t>(ParaBlock::kSize));
    const auto bytes = para.toBytes();
    std::copy(bytes.begin(), bytes.end(), f.bytes_.begin() + kDataOffset);
    f.seal();
    return f;
}
