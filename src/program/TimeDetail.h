#pragma once

#include <cstdint>

// Details of a clock item. Both values are list positions: dateDelay of "1".."10" seconds,
// timeDelay of "3".."10".
struct TimeDetail {
    std::int32_t dateDelay = 0;
    std::int32_t timeDelay = 0;
};
