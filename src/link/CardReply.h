#pragma once

#include "link/CardFrame.h"

#include <array>
#include <cstdint>
#include <span>

// One reply as read from the card: up to 64 bytes (the rest zero) and the count read.
struct CardReply {
    CardFrame::Bytes bytes{};
    int count = 0;
    // How many reports the link had begun to write when this reply was read. A reply cannot
    // answer a report with a higher sequence number (CardLink::write), as it came before it.
    std::uint64_t writesStarted = 0;
    // Replies read back to back, each already waiting when the one before was read, share a
    // number; 0 when the link cannot tell. A card's repeat of an answer comes in the same read.
    std::uint64_t burst = 0;

    static CardReply fromBytes(std::span<const std::uint8_t> read);
    std::uint8_t code() const { return bytes[CardFrame::kCommandOffset]; }
};
