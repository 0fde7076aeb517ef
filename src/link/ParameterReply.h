#pragma once

#include "link/CardReply.h"

#include <cstdint>
#include <optional>

// The screen parameters a card reports in its handshake (0x01), parameter (0x05) and search (0x0D) replies.
struct ParameterReply {
    std::uint8_t addr = 0;
    std::uint8_t height = 0;
    std::uint16_t width = 0;
    std::uint8_t rgb = 0;
    std::uint8_t oe = 0;
    std::uint8_t polarity = 0;
    std::uint8_t bright = 0;
    std::uint8_t bat = 0;

    // Reads bytes 4..12 of a reply with one of the three parameter codes; nothing for any other code.
    static std::optional<ParameterReply> decode(const CardReply& reply);

    // A geometry the card can really have: 12, 14 or 16 rows and a width of 3 to 24 times the height.
    bool meaningful() const;
    int heightIndex() const; // position in 12, 14, 16; -1 when none
    int widthIndex() const;  // width / height - 3; -1 when not meaningful
};
