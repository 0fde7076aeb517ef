/*
 * Wraps FriBidi for a single line. levels() resolves an embedding level for each code point, and
 * visualRuns() groups those levels and puts the groups in display order. mayReadRightToLeft() is a
 * quick scan that lets callers skip both when no character can read right to left. The output of
 * levels() is the input visualRuns() expects.
 */
#include "text/BidiLine.h"

#include <QChar>

#include <fribidi.h>

#include <algorithm>
#include <limits>

std::vector<std::uint8_t> BidiLine::levels(std::span<const std::uint32_t> text, TextDirection direction) {
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    FriBidiParType base = direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // Built before FriBidi is called, so that either failure below returns every code point at the
    // base level: 1 for right to left, 0 otherwise.
    const std::vector<std::uint8_t> fallback(text.size(), direction == TextDirection::RightToLeft ? 1 : 0);
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size(), 0);
    // Bracket typing reads the character types filled in just before, so this order is required;
    // paired brackets are then resolved together.
    fribidi_get_bidi_types(text.data(), length, types.data());
    fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) == 0)
        return fallback;
    // Called with the line as the whole paragraph (offset 0) and with no string or map, so the
    // call only adjusts levels, such as trailing whitespace; visualRuns builds the visual order.
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), length, 0, base, levels.data(), nullptr,
                             nullptr) == 0)
        return fallback;
    return {levels.begin(), levels.end()};
}

std::vector<BidiLine::Run> BidiLine::visualRuns(const std::vector<std::uint8_t>& levels) {
    std::vector<Run> runs;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        // A new run starts wherever the level changes: levels 0 0 1 1 0 give the runs (0,2,0),
        // (2,2,1) and (4,1,0).
        if (runs.empty() || runs.back().level != levels[static_cast<std::size_t>(i)])
            runs.push_back({i, 0, levels[static_cast<std::size_t>(i)]});
        ++runs.back().length;
    }
    // Reversal covers the levels from the highest down to the lowest odd one; with no odd level,
    // lowestOdd stays at the int maximum and the loop reverses nothing.
    int highest = 0;
    int lowestOdd = std::numeric_limits<int>::max();
    for (const Run& run : runs) {
        highest = std::max(highest, static_cast<int>(run.level));
        if (run.isRightToLeft())
            lowestOdd = std::min(lowestOdd, static_cast<int>(run.level));
    }
    // Example: for runs A, B, C, D at levels 0, 1, 2, 1, level 2 reverses C alone, then level 1
    // reverses B..D, giving A, D, C, B.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        auto it = runs.begin();
        while (it != runs.end()) {
            if (it->level < level) {
                ++it;
                continue;
            }
            // Each maximal stretch of runs at or above this level is reversed as one block.
            auto end = std::find_if(it, runs.end(), [level](const Run& run) { return run.level < level; });
            std::reverse(it, end);
            it = end;
        }
    }
    return runs;
}

bool BidiLine::mayReadRightToLeft(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        // A valid surrogate pair is classified as one code point; a lone surrogate is classified
        // by its own code unit.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (fribidi_get_bidi_type(code)) {
        case FRIBIDI_TYPE_RTL:
        case FRIBIDI_TYPE_AL:
        case FRIBIDI_TYPE_RLE:
        case FRIBIDI_TYPE_RLO:
        case FRIBIDI_TYPE_RLI:
            return true;
        default:
            break;
        }
    }
    return false;
}
