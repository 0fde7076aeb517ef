#pragma once

#include "encode/SendGeometry.h"

#include <QString>

#include <cstdint>

// How messages name the screen a program is compiled for.
class ScreenLabel {
public:
    // "16 x 96 red-green": rows, columns and colour mode.
    static QString of(const SendGeometry& geometry);
    // "red", "red-green" or "RGB".
    static QString modeName(std::uint8_t rgb);
};
