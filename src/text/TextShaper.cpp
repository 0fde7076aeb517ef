#include "text/TextShaper.h"

#include "text/FontFace.h"
#include "text/FontFallback.h"

#include <QChar>
#include <QList>

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct LevelRun {
    int start = 0;
    int length = 0;
    FriBidiLevel level = 0;
};

// Embedding levels of a one-line paragraph with a left-to-right base, trailing spaces reset.
std::vector<FriBidiLevel> bidiLevels(const std::vector<FriBidiChar>& text) {
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size(), 0);
    fribidi_get_bidi_types(text.data(), length, types.data());
    fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) == 0)
        return std::vector<FriBidiLevel>(text.size(), 0);
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), length, 0, base, levels.data(), nullptr,
                             nullptr) == 0)
        return std::vector<FriBidiLevel>(text.size(), 0);
    return levels;
}

// Runs of equal level, in visual order (rule L2: reverse every sequence at or above each odd level).
std::vector<LevelRun> visualRuns(const std::vector<FriBidiLevel>& levels) {
    std::vector<LevelRun> runs;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        if (runs.empty() || runs.back().level != levels[static_cast<std::size_t>(i)])
            runs.push_back({i, 0, levels[static_cast<std::size_t>(i)]});
        ++runs.back().length;
    }
    int highest = 0;
    int lowestOdd = std::numeric_limits<int>::max();
    for (const LevelRun& run : runs) {
        highest = std::max(highest, static_cast<int>(run.level));
        if (run.level % 2 == 1)
            lowestOdd = std::min(lowestOdd, static_cast<int>(run.level));
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        auto it = runs.begin();
        while (it != runs.end()) {
            if (it->level < level) {
                ++it;
                continue;
            }
            auto end =
                std::find_if(it, runs.end(), [level](const LevelRun& run) { return run.level < level; });
            std::reverse(it, end);
            it = end;
        }
    }
    return runs;
}

// A piece of a level run drawn in one face, in logical order.
struct FaceRun {
    int start = 0;
    int length = 0;
    FontFace* face = nullptr;
};

// The face of each character: a combining mark stays with the face of the character before it
// when that face has it, so it is shaped onto its base.
std::vector<FontFace*> facesOf(const std::vector<FriBidiChar>& text, FontFace& face, FontFallback* fallback) {
    std::vector<FontFace*> out(text.size(), &face);
    if (fallback == nullptr)
        return out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        out[i] = &fallback->faceFor(c);
        if (i > 0 && out[i] != out[i - 1] && QChar::isMark(c) && out[i - 1]->hasGlyph(c))
            out[i] = out[i - 1];
    }
    return out;
}

// The pieces of one level run, in visual order.
std::vector<FaceRun> faceRuns(const LevelRun& run, const std::vector<FontFace*>& faces) {
    std::vector<FaceRun> out;
    for (int i = run.start; i < run.start + run.length; ++i) {
        FontFace* face = faces[static_cast<std::size_t>(i)];
        if (out.empty() || out.back().face != face)
            out.push_back({i, 0, face});
        ++out.back().length;
    }
    if (run.level % 2 == 1)
        std::reverse(out.begin(), out.end());
    return out;
}

// 26.6 fixed point to whole columns.
std::int64_t roundPixels(std::int64_t value) {
    return (value + 32) >> 6;
}

// Columns any glyph pixel touches, each glyph in the face it belongs to.
void measureInk(ShapedText& text) {
    bool any = false;
    std::int64_t left = 0;
    std::int64_t right = 0;
    for (const PlacedGlyph& placed : text.glyphs) {
        const GlyphBitmap& bitmap = placed.face->glyph(placed.index);
        if (bitmap.width == 0)
            continue;
        const std::int64_t from = placed.x + bitmap.left;
        const std::int64_t to = from + bitmap.width;
        left = any ? std::min(left, from) : from;
        right = any ? std::max(right, to) : to;
        any = true;
    }
    text.inkLeft = left;
    text.inkRight = right;
}

} // namespace

ShapedText TextShaper::shape(FontFace& face, QStringView text, FontFallback* fallback, std::int64_t limit) {
    ShapedText out;
    if (!face.isValid() || text.isEmpty())
        return out;
    const QList<uint> ucs4 = text.toUcs4(); // lone surrogates become U+FFFD
    const std::vector<FriBidiChar> codes(ucs4.begin(), ucs4.end());
    const std::vector<FriBidiLevel> levels = bidiLevels(codes);
    const std::vector<FontFace*> faces = facesOf(codes, face, fallback);

    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(),
                                                                            &hb_buffer_destroy);
    // 26.6 fixed point: 32 bits would overflow after 2^25 columns.
    std::int64_t pen = 0;
    bool passed = false;
    for (const LevelRun& run : visualRuns(levels)) {
        if (passed)
            break;
        for (const FaceRun& piece : faceRuns(run, faces)) {
            if (passed)
                break;
            hb_buffer_clear_contents(buffer.get());
            // The whole text is the context, so letters join across the ends of a run.
            hb_buffer_add_utf32(buffer.get(), codes.data(), static_cast<int>(codes.size()),
                                static_cast<unsigned>(piece.start), piece.length);
            hb_buffer_set_direction(buffer.get(), run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_guess_segment_properties(buffer.get());
            hb_shape(piece.face->hbFont(), buffer.get(), nullptr, 0);
            const std::int64_t emboldening = piece.face->emboldening() * 64;
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
            for (unsigned i = 0; i < count && !passed; ++i) {
                out.glyphs.push_back({infos[i].codepoint, roundPixels(pen + positions[i].x_offset),
                                      static_cast<int>(roundPixels(positions[i].y_offset)), piece.face});
                pen += positions[i].x_advance;
                if (positions[i].x_advance != 0)
                    pen += emboldening;
                passed = roundPixels(pen) > limit;
            }
        }
    }
    out.advance = roundPixels(pen);
    measureInk(out);
    return out;
}
