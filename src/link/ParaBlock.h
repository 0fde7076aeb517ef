#pragma once

#include <array>
#include <cstdint>

// The 10 screen parameter bytes of a SendPara frame. The width travels as width / 8 and width % 8.
struct ParaBlock {
    std::uint8_t addr = 0;      // card address 0..254
    std::uint8_t height = 16;   // rows: 12, 14 or 16
    std::uint16_t width = 64;   // columns
    std::uint8_t rgb = 0;       // colour mode index 0..2
    std::uint8_t oe = 0;        // OE polarity index 0..1
    std::uint8_t polarity = 0;  // driver chip index 0..1
    std::uint8_t bright = 0;    // brightness mode 0..1
    std::uint8_t bat = 0;       // battery display 0..1
    std::uint8_t maxBuffer = 0; // low 8 bits of the max_buffer_size setting

    static constexpr std::size_t kSize = 10;
    std::array<std::uint8_t, kSize> toBytes() const;
};
