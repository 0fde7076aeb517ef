#pragma once

#include <QImage>
#include <QRgb>

#include <array>
#include <vector>

// Draws a screen of LEDs large: every LED a square of `scale` x `scale` pixels, either a round
// dot on the sign's dark board with a gap around it (unlit LEDs faintly), or the whole square in
// the LED's colour. It keeps the tiles of the last scale, so drawing frame after frame is cheap.
class LedLook {
public:
    // The faint grey of an unlit LED on the board.
    static constexpr QRgb kUnlit = 0xFF242424;
    static constexpr QRgb kBoard = 0xFF000000;

    // `leds`: one pixel per LED (Format_RGB32), each channel lit from 128 up. `out` is made
    // `scale` times larger (Format_RGB32) when it is not already.
    void draw(const QImage& leds, int scale, bool dots, QImage& out);
    QImage draw(const QImage& leds, int scale, bool dots);

    // Which pixels of a `scale` x `scale` cell the dot covers, row by row.
    static std::vector<bool> dotMask(int scale);

private:
    void makeTiles(int scale, bool dots);

    int scale_ = 0;
    bool dots_ = false;
    // Per colour (bit 0 red, 1 green, 2 blue): the cell's pixels, row by row.
    std::array<std::vector<QRgb>, 8> tiles_;
};
