#pragma once

#include <algorithm>
#include <cstdint>

// What a text item's settings say about its layout.
struct TextAttributes {
    std::int32_t effect = 0;  // effects 1 and 2 move one continuous strip; others show pages
    std::int32_t arabic = 0;  // not 0: the whole text is one string in character 0's font, read right to left
    std::int32_t align = 0;   // 0 left, 1 centre, 2 right
    std::int32_t yOffset = 9; // 0..18; cell tops at row yOffset - 9

    bool isContinuous() const { return effect == 1 || effect == 2; }
    // A program file may hold any offset; one that puts the cells far off the screen draws the same
    // nothing as one just off it, and keeps row arithmetic clear of overflow.
    int top() const {
        constexpr std::int64_t kFar = 1 << 20;
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{yOffset} - 9, -kFar, kFar));
    }
};
