#pragma once

#include <QString>

#include <cstdint>

// The look of one character of a text item.
struct CharFormat {
    // The configured text colour until the user picks another: red.
    static constexpr std::uint32_t kDefaultAutoColor = 0x0000FF;

    QString faceName;               // at most 31 characters
    std::int32_t heightTwips = 240; // twentieths of a point; the em is heightTwips / 15 pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::uint32_t color = 0x0000FF; // 24-bit RGB, red in the low byte
    // The automatic colour (no \cf, \cf0, or an index past the table): drawn in the configured
    // text colour, since black is dark on the sign; `color` is then not used.
    bool autoColor = false;

    bool operator==(const CharFormat&) const = default;
};
