#pragma once

#include <cstdint>

class QDateTime;

// The eight clock bytes of a SetTime frame.
struct CardTime {
    std::uint16_t year = 2000;
    std::uint8_t month = 1; // 1..12
    std::uint8_t day = 1;   // 1..31
    std::uint8_t hour = 0;  // 0..23
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t dayOfWeek = 6; // 0 = Sunday .. 6 = Saturday

    static CardTime fromDateTime(const QDateTime& moment);
    static CardTime now(); // the computer's local clock
};
