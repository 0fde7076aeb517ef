#pragma once

#include <array>

// How long the preview's play gives each part of a program, from the item's list positions. The
// card keeps its own timing: these are the preview's, written once here and stated in the manual.
// A position outside a list (a file may hold any byte) counts as the nearest entry.
class PlayTiming {
public:
    // Speed "1" (fastest) to "6": seconds an entry effect takes to cross one screen.
    static constexpr std::array<double, 6> kEffectSeconds = {0.5, 0.75, 1.0, 1.5, 2.0, 3.0};
    // Speed "1" to "6": seconds each frame of an animation stays.
    static constexpr std::array<double, 6> kFrameSeconds = {0.1, 0.15, 0.2, 0.3, 0.4, 0.6};
    // Stay "1" to "6": seconds a page stays once it is in.
    static constexpr std::array<double, 6> kStaySeconds = {1, 2, 3, 4, 5, 6};
    // A clock shows the date for its first list's entry ("1" .. "10") and the time for its second
    // ("3" .. "10"), in seconds.
    static constexpr int kFirstDateSeconds = 1;
    static constexpr int kLastDateSeconds = 10;
    static constexpr int kFirstTimeSeconds = 3;
    static constexpr int kLastTimeSeconds = 10;

    static int effectMs(int speed);
    static int frameMs(int speed);
    static int stayMs(int stay);
    static int dateMs(int dateDelay);
    static int timeMs(int timeDelay);
};
