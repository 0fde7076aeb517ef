#pragma once

#include <cstdint>

// Which item this is, whatever its place: the list hands keys out when items join it and never
// reuses one in a run. The default key is "no item".
struct ItemKey {
    std::uint64_t id = 0;

    bool isNull() const { return id == 0; }
    friend bool operator==(ItemKey, ItemKey) = default;
};
