#pragma once

#include <cstdint>

// The screen the program is compiled for: from the card's handshake reply, or from the screen
// set-up when frames go to the broadcast address.
struct SendGeometry {
    std::uint8_t rgb = 0;    // 0 red only, 1 red and green, 2 red, green and blue
    std::uint8_t height = 0; // rows
    std::uint16_t width = 0; // columns

    // Bytes of one row of one plane: width / 8 rounded up.
    int bytesPerRow() const { return (width >> 3) + ((width & 7) != 0 ? 1 : 0); }
    int planeSize() const { return bytesPerRow() * height; }
    // One screenful: rgb + 1 planes. Every rgb value above 2 still fills only the red plane.
    int pageSize() const { return (rgb + 1) * planeSize(); }

    // The card's formats hold bytesPerRow in 8 bits and pageSize in 16, and a screen with no
    // columns or rows has no pages. A card may still report such a geometry.
    bool isEncodable() const {
        return width != 0 && height != 0 && width <= kMaxWidth && pageSize() <= kMaxPageSize;
    }

    static constexpr int kMaxWidth = 2040;
    static constexpr int kMaxPageSize = 65535;

    bool operator==(const SendGeometry&) const = default;
};
