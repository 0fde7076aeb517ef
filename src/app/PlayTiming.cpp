/*
 * Turns an item's list positions into milliseconds for the preview's play; a position outside a
 * list is clamped to its nearest entry.
 */
#include "app/PlayTiming.h"

#include <algorithm>
#include <cmath>

namespace {

int fromTable(const std::array<double, 6>& table, int position) {
    const auto at = static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(table.size()) - 1));
    // Position 1 reads entry 1: kEffectSeconds gives 0.75 s, that is 750 ms; position 9 reads
    // entry 5.
    return static_cast<int>(std::lround(table[at] * 1000));
}

int seconds(int first, int last, int position) {
    // dateMs(4) gives 1 + 4 = 5 s, 5000 ms; timeMs(-2) gives 1, which is clamped up to 3 s.
    return std::clamp(first + position, first, last) * 1000;
}

} // namespace

int PlayTiming::effectMs(int speed) {
    return fromTable(kEffectSeconds, speed);
}

int PlayTiming::frameMs(int speed) {
    return fromTable(kFrameSeconds, speed);
}

int PlayTiming::stayMs(int stay) {
    return fromTable(kStaySeconds, stay);
}

int PlayTiming::dateMs(int dateDelay) {
    return seconds(kFirstDateSeconds, kLastDateSeconds, dateDelay);
}

int PlayTiming::timeMs(int timeDelay) {
    return seconds(kFirstTimeSeconds, kLastTimeSeconds, timeDelay);
}
