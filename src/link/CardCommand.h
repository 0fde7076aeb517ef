#pragma once

#include <cstdint>

// Command codes of the card's frames; the card answers each with the code plus one.
enum class CardCommand : std::uint8_t {
    Handshake = 0x00,
    SetTime = 0x02,
    GetPara = 0x04,
    SendPara = 0x06,
    ProgramBlock = 0x08,
    Initial = 0x0A,
    SearchScreen = 0x0C,
};

// Reply codes the card sends back.
enum class CardReplyCode : std::uint8_t {
    HandshakeReply = 0x01,
    TimeAck = 0x03,
    ParaReply = 0x05,
    ParaAck = 0x07,
    BlockAck = 0x09,
    InitialAck = 0x0B,
    SearchReply = 0x0D,
};

constexpr std::uint8_t code(CardCommand c) {
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t code(CardReplyCode c) {
    return static_cast<std::uint8_t>(c);
}
constexpr CardReplyCode replyCodeFor(CardCommand c) {
    return static_cast<CardReplyCode>(code(c) + 1);
}
