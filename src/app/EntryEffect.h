#pragma once

#include <QImage>

#include <cstdint>

// How a page comes onto the screen, drawn as the effect's name says: the screen part way from
// the page before to the next one. Both pages and the result are Format_RGB32 at one pixel per
// LED, of one size.
class EntryEffect {
public:
    // The effects by their position in the list of effect names.
    enum : int {
        kImmediate = 0,
        kScrollLeft = 1, // continuous: the whole item moves through as one strip
        kScrollRight = 2,
        kMoveLeft = 3,
        kMoveRight = 4,
        kMoveUp = 5,
        kMoveDown = 6,
        kWipeLeft = 7,
        kWipeRight = 8,
        kWipeUp = 9,
        kWipeDown = 10,
        kWipeUpLeft = 11,
        kWipeUpRight = 12,
        kWipeDownLeft = 13,
        kWipeDownRight = 14,
        kOpenHorizontally = 15,
        kCloseHorizontally = 16,
        kOpenVertically = 17,
        kCloseVertically = 18,
        kHorizontalBlinds = 19,
        kVerticalBlinds = 20,
        kInterlaceHorizontally = 21,
        kInterlaceVertically = 22,
        kSnow = 23,
        kRandomDots = 24,
        kFlash = 25,
        kLaser = 26,
        kRandom = 27,
        kCount = 28,
    };

    // True for the effects that move a whole item through the screen as one strip.
    static bool isContinuous(int effect) { return effect == kScrollLeft || effect == kScrollRight; }
    // The effect a page of "Random effect" takes: one of the page-by-page effects, the same for
    // the same `seed`. Other effects are returned as they are; unknown ones count as immediate.
    static int resolve(int effect, std::uint32_t seed);

    // `progress` runs from 0 (all `from`) to 1 (all `to`). Continuous effects draw as moves here.
    static QImage compose(const QImage& from, const QImage& to, int effect, double progress);
};
