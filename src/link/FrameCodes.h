#pragma once

#include <cstdint>

// The codes on the wire: what a frame asks of the card, and the card's answer, which is the
// command's code plus one.
enum class FrameCommand : std::uint8_t {
    Handshake = 0x00,
    SetTime = 0x02,
    GetPara = 0x04,
    SendPara = 0x06,
    ProgramBlock = 0x08,
    Initial = 0x0A,
    SearchScreen = 0x0C,
};

// Reply codes the card sends back.
enum class FrameReply : std::uint8_t {
    HandshakeReply = 0x01,
    TimeAck = 0x03,
    ParaReply = 0x05,
    ParaAck = 0x07,
    BlockAck = 0x09,
    InitialAck = 0x0B,
    SearchReply = 0x0D,
};

constexpr std::uint8_t code(FrameCommand c) {
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t code(FrameReply c) {
    return static_cast<std::uint8_t>(c);
}
constexpr FrameReply replyCodeFor(FrameCommand c) {
    return static_cast<FrameReply>(code(c) + 1);
}
