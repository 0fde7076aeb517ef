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

// The face of each character, found when first needed, so a shape that stops early never looks
// for faces for the rest of the text. A combining mark stays with the face of the character
// before it when that face has it, so it is shaped onto its base.
class CharacterFaces {
public:
    CharacterFaces(const std::vector<FriBidiChar>& text, FontFace& face, FontFallback* fallback)
        : text_(text), faces_(text.size(), fallback != nullptr ? nullptr : &face), fallback_(fallback) {}

    FontFace* at(int i) {
        if (faces_[static_cast<std::size_t>(i)] == nullptr)
            find(i);
        return faces_[static_cast<std::size_t>(i)];
    }

    // The piece of `run` in one face that comes next on screen after the pieces up to `shown`
    // (from the run's start for a left-to-right run, from its end for a right-to-left one).
    FaceRun nextPiece(const LevelRun& run, int shown) {
        if (run.level % 2 == 0) {
            const int start = run.start + shown;
            FaceRun piece{start, 1, at(start)};
            while (start + piece.length < run.start + run.length && at(start + piece.length) == piece.face)
                ++piece.length;
            return piece;
        }
        const int end = run.start + run.length - shown;
        FaceRun piece{end - 1, 1, at(end - 1)};
        while (piece.start > run.start && at(piece.start - 1) == piece.face) {
            --piece.start;
            ++piece.length;
        }
        return piece;
    }

private:
    void find(int i) {
        // A mark's face depends on the face before it: start at the first of the marks before i
        // that follows a known face.
        int from = i;
        while (from > 0 && faces_[static_cast<std::size_t>(from - 1)] == nullptr &&
               QChar::isMark(text_[static_cast<std::size_t>(from)]))
            --from;
        for (auto j = static_cast<std::size_t>(from); j <= static_cast<std::size_t>(i); ++j) {
            const char32_t c = text_[j];
            FontFace* face = &fallback_->faceFor(c);
            if (j > 0 && QChar::isMark(c) && face != faces_[j - 1] && faces_[j - 1]->hasGlyph(c))
                face = faces_[j - 1];
            faces_[j] = face;
        }
    }

    const std::vector<FriBidiChar>& text_;
    std::vector<FontFace*> faces_; // null: not found yet
    FontFallback* fallback_;
};

// 26.6 fixed point to whole columns.
std::int64_t roundPixels(std::int64_t value) {
    return (value + 32) >> 6;
}

// Strings with more glyphs than this get an index for drawing them band by band.
constexpr std::size_t kIndexedGlyphs = 32;

// Columns any glyph pixel touches, each glyph in the face it belongs to, and how far one glyph
// reaches from its x.
void measureInk(ShapedText& text) {
    bool any = false;
    for (const PlacedGlyph& placed : text.glyphs) {
        const GlyphBitmap& bitmap = placed.face->glyph(placed.index);
        if (bitmap.width == 0)
            continue;
        const std::int64_t from = bitmap.left;
        const std::int64_t to = from + bitmap.width;
        text.inkLeft = any ? std::min(text.inkLeft, placed.x + from) : placed.x + from;
        text.inkRight = any ? std::max(text.inkRight, placed.x + to) : placed.x + to;
        text.reachLeft = any ? std::min(text.reachLeft, from) : from;
        text.reachRight = any ? std::max(text.reachRight, to) : to;
        any = true;
    }
}

void index(ShapedText& text) {
    const std::size_t n = text.glyphs.size();
    if (n <= kIndexedGlyphs)
        return;
    text.maxXFromFront.resize(n);
    text.minXFromBack.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        text.maxXFromFront[i] =
            i == 0 ? text.glyphs[i].x : std::max(text.maxXFromFront[i - 1], text.glyphs[i].x);
    for (std::size_t i = n; i-- > 0;)
        text.minXFromBack[i] =
            i + 1 == n ? text.glyphs[i].x : std::min(text.minXFromBack[i + 1], text.glyphs[i].x);
}

} // namespace

ShapedText TextShaper::shape(FontFace& face, QStringView text, FontFallback* fallback, std::int64_t limit) {
    ShapedText out;
    if (!face.isValid() || text.isEmpty())
        return out;
    const QList<uint> ucs4 = text.toUcs4(); // lone surrogates become U+FFFD
    const std::vector<FriBidiChar> codes(ucs4.begin(), ucs4.end());
    const std::vector<FriBidiLevel> levels = bidiLevels(codes);
    CharacterFaces faces(codes, face, fallback);

    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(),
                                                                            &hb_buffer_destroy);
    // 26.6 fixed point: 32 bits would overflow after 2^25 columns.
    std::int64_t pen = 0;
    bool passed = false;
    for (const LevelRun& run : visualRuns(levels)) {
        for (int shown = 0; shown < run.length && !passed;) {
            const FaceRun piece = faces.nextPiece(run, shown);
            shown += piece.length;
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
        if (passed)
            break;
    }
    out.advance = roundPixels(pen);
    measureInk(out);
    index(out);
    return out;
}
