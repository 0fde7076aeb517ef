#pragma once

#include <QString>

#include <cstdint>

// The look of one character of a text item.
struct CharFormat {
    QString faceName;               // at most 31 characters
    std::int32_t heightTwips = 240; // twentieths of a point; the em is heightTwips / 15 pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint32_t color = 0x0000FF; // 24-bit RGB, red in the low byte

    bool operator==(const CharFormat&) const = default;
};
