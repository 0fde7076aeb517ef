#pragma once

#include "link/CardTime.h"
#include "link/FrameCodes.h"
#include "link/ParaBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// One 64-byte frame to or from the card:
// address, command, marker 0x01, length, 58 data bytes, CRC-16 low, CRC-16 high.
class CardFrame {
public:
    static constexpr std::size_t kSize = 64;
    static constexpr std::size_t kReportSize = 65; // report number 0 + the frame
    static constexpr std::size_t kAddressOffset = 0;
    static constexpr std::size_t kCommandOffset = 1;
    static constexpr std::size_t kMarkerOffset = 2;
    static constexpr std::size_t kLengthOffset = 3;
    static constexpr std::size_t kDataOffset = 4;
    static constexpr std::size_t kDataSize = 58;
    static constexpr std::size_t kCrcOffset = 62;
    static constexpr std::uint8_t kMarker = 0x01;
    static constexpr std::size_t kBlockPayload = 54; // stream bytes per ProgramBlock frame
    static constexpr std::size_t kBlockHeader = 4;   // block index and count before the payload
    static constexpr std::uint8_t kBroadcastAddress = 255;

    using Bytes = std::array<std::uint8_t, kSize>;
    using Report = std::array<std::uint8_t, kReportSize>;

    CardFrame() = default; // all zero, not a valid command

    static CardFrame handshake(std::uint8_t address);
    static CardFrame time(std::uint8_t address, const CardTime& clock);
    // Block `index` of `stream`, cut into 54-byte pieces; `count` is the stream's block count.
    static CardFrame block(std::uint8_t address, std::span<const std::uint8_t> stream, std::uint16_t index,
                           std::uint16_t count);
    static CardFrame initial(std::uint8_t address);
    static CardFrame parameters(std::uint8_t address, FrameCommand command, const ParaBlock& para);
    // A command without data (GetPara, SearchScreen, Handshake, Initial).
    static CardFrame bare(std::uint8_t address, FrameCommand command);

    // Number of 54-byte blocks for a stream of `streamSize` bytes (rounded up).
    static constexpr std::size_t blockCount(std::size_t streamSize) {
        return (streamSize + kBlockPayload - 1) / kBlockPayload;
    }

    const Bytes& bytes() const { return bytes_; }
    std::uint8_t address() const { return bytes_[kAddressOffset]; }
    std::uint8_t command() const { return bytes_[kCommandOffset]; }
    std::uint8_t length() const { return bytes_[kLengthOffset]; }
    std::uint16_t crc() const;
    // The 65-byte HID report: report number 0, then the 64 frame bytes.
    Report report() const;

private:
    CardFrame(std::uint8_t address, std::uint8_t command, std::uint8_t length);
    void seal(); // writes the CRC of bytes 0..61 into 62..63

    Bytes bytes_{};
};

static_assert(CardFrame::kDataOffset + CardFrame::kDataSize == CardFrame::kCrcOffset);
static_assert(CardFrame::kBlockHeader + CardFrame::kBlockPayload == CardFrame::kDataSize);
