/*
 * Packs the screen parameters into the 10 SendPara bytes, in field order.
 */
#include "link/ParaBlock.h"

std::array<std::uint8_t, ParaBlock::kSize> ParaBlock::toBytes() const {
    // Width is split into eighths and a remainder: 64 gives 8 and 0, 100 gives 12 and 4.
    return {addr,
            height,
            static_cast<std::uint8_t>(width / 8),
            static_cast<std::uint8_t>(width % 8),
            rgb,
            oe,
            polarity,
            bright,
            bat,
            maxBuffer};
}
