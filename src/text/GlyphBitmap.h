#pragma once

#include <cstdint>
#include <vector>

// One glyph rasterised at one bit per pixel, leftmost pixel in the most significant bit.
struct GlyphBitmap {
    int left = 0;  // columns from the pen position to the first column (may be negative)
    int top = 0;   // rows from the baseline up to the first row
    int width = 0; // columns
    int rows = 0;
    int pitch = 0; // bytes per row
    // Rows of the bitmap that hold a set pixel: [inkTop, inkBottom); empty when none does.
    int inkTop = 0;
    int inkBottom = 0;
    std::vector<std::uint8_t> bits;

    bool isSet(int column, int row) const {
        return (bits[static_cast<std::size_t>(row * pitch + (column >> 3))] & (0x80 >> (column & 7))) != 0;
    }
};
