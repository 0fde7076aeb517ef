#pragma once

#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

enum class TextDirection { LeftToRight, RightToLeft };

// The Unicode bidirectional algorithm over one line of text (the sign has no second line), by
// FriBidi: the level of each character and the runs of one level in the order they are shown.
class BidiLine {
public:
    // Characters [start, start + length) of one level; odd levels read right to left.
    struct Run {
        int start = 0;
        int length = 0;
        std::uint8_t level = 0;

        bool isRightToLeft() const { return level % 2 == 1; }
    };

    // The level of each code point of a one-paragraph line in the base direction `direction`,
    // trailing whitespace set back to the paragraph's level. All at the base level when FriBidi
    // fails.
    static std::vector<std::uint8_t> levels(std::span<const std::uint32_t> text, TextDirection direction);
    // The runs of equal level, left to right on screen: every sequence at or above each odd level
    // reversed, from the highest level down.
    static std::vector<Run> visualRuns(const std::vector<std::uint8_t>& levels);
    // Whether anything in `text` can read right to left in a left-to-right line: a right-to-left
    // letter, or an explicit right-to-left embedding, override or isolate. Without one every
    // level is even and the line keeps its logical order.
    static bool mayReadRightToLeft(QStringView text);
};
