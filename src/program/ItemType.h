#pragma once

#include <cstdint>

// The kind of a program item. The values are written to the program file and sent to the card.
enum class ItemType : std::int32_t {
    Text = 0,
    Image = 1,
    Animation = 2,
    Time = 3,
};
