#include "text/TextShaper.h"

#include "text/FontFace.h"
#include "text/FontFallback.h"

#include <QChar>
#include <QList>

#include <hb.h>

#include <memory>
#include <vector>

namespace {

// A piece of a level run drawn in one face, in logical order.
struct FaceRun {
    int start = 0;
    int length = 0;
    FontFace* face = nullptr;
};

// The face of each character of [from, from + count) of a line, found when first needed, so a
// shape that stops early never looks for faces for the rest of the text. A combining mark stays
// with the face of the character before it when that face has it, so it is shaped onto its base.
class CharacterFaces {
public:
    CharacterFaces(std::span<const std::uint32_t> text, int from, int count, FontFace& face,
                   FontFallback* fallback)
        : text_(text), from_(from),
          faces_(static_cast<std::size_t>(count), fallback != nullptr ? nullptr : &face),
          fallback_(fallback) {}

    FontFace* at(int i) {
        if (slot(i) == nullptr)
            find(i);
        return slot(i);
    }

    // The piece of `run` in one face that comes next on screen after the pieces up to `shown`
    // (from the run's start for a left-to-right run, from its end for a right-to-left one).
    FaceRun nextPiece(const BidiLine::Run& run, int shown) {
        if (!run.isRightToLeft()) {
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
    FontFace*& slot(int i) { return faces_[static_cast<std::size_t>(i - from_)]; }

    void find(int i) {
        // A mark's face depends on the face before it: start at the first of the marks before i
        // that follows a known face.
        int first = i;
        while (first > from_ && slot(first - 1) == nullptr &&
               QChar::isMark(text_[static_cast<std::size_t>(first)]))
            --first;
        for (int j = first; j <= i; ++j) {
            const char32_t c = text_[static_cast<std::size_t>(j)];
            FontFace* face = &fallback_->faceFor(c);
            if (j > from_ && QChar::isMark(c) && face != slot(j - 1) && slot(j - 1)->hasGlyph(c))
                face = slot(j - 1);
            slot(j) = face;
        }
    }

    std::span<const std::uint32_t> text_;
    int from_;
    std::vector<FontFace*> faces_; // null: not found yet
    FontFallback* fallback_;
};

// 26.6 fixed point to whole columns.
std::int64_t roundPixels(std::int64_t value) {
    return (value + 32) >> 6;
}

// Strings with more glyphs than this get an index for drawing them band by band.
constexpr std::size_t kIndexedGlyphs = 32;

// Columns and rows any glyph pixel touches, each glyph in the face it belongs to, and how far
// one glyph reaches from its x.
void measureInk(ShapedText& text) {
    bool any = false;
    bool anyRow = false;
    for (const PlacedGlyph& placed : text.glyphs) {
        const GlyphBitmap& bitmap = placed.face->glyph(placed.index);
        if (bitmap.width == 0)
            continue;
        if (bitmap.inkTop < bitmap.inkBottom) {
            // A glyph's row r lies top + y rows above the baseline, less r.
            const int top = bitmap.inkTop - bitmap.top - placed.y;
            const int bottom = bitmap.inkBottom - bitmap.top - placed.y;
            text.inkTop = anyRow ? std::min(text.inkTop, top) : top;
            text.inkBottom = anyRow ? std::max(text.inkBottom, bottom) : bottom;
            anyRow = true;
        }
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

// Shapes the face pieces of a line one after another on screen, each in HarfBuzz with the whole
// line as context, so letters join across the ends of a piece.
class PieceShaper {
public:
    // Once the pen passes `limit` columns no glyph is added; with `measurePastLimit` the pieces
    // after that still add their advance, else shaping stops there.
    PieceShaper(std::span<const std::uint32_t> line, std::int64_t limit, bool measurePastLimit)
        : line_(line), limit_(limit), measurePastLimit_(measurePastLimit) {}

    bool stopped() const { return passed_ && !measurePastLimit_; }

    void add(const FaceRun& piece, bool rightToLeft) {
        hb_buffer_clear_contents(buffer_.get());
        hb_buffer_add_utf32(buffer_.get(), line_.data(), static_cast<int>(line_.size()),
                            static_cast<unsigned>(piece.start), piece.length);
        hb_buffer_set_direction(buffer_.get(), rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer_.get());
        hb_shape(piece.face->hbFont(), buffer_.get(), nullptr, 0);
        const std::int64_t emboldening = piece.face->emboldening() * 64;
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_.get(), &count);
        for (unsigned i = 0; i < count && !stopped(); ++i) {
            if (!passed_)
                out_.glyphs.push_back({infos[i].codepoint, roundPixels(pen_ + positions[i].x_offset),
                                       static_cast<int>(roundPixels(positions[i].y_offset)), piece.face});
            pen_ += positions[i].x_advance;
            if (positions[i].x_advance != 0)
                pen_ += emboldening;
            passed_ = passed_ || roundPixels(pen_) > limit_;
        }
    }

    ShapedText finish() {
        out_.advance = roundPixels(pen_);
        measureInk(out_);
        index(out_);
        return std::move(out_);
    }

private:
    std::span<const std::uint32_t> line_;
    std::int64_t limit_;
    bool measurePastLimit_;
    std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer_{hb_buffer_create(),
                                                                       &hb_buffer_destroy};
    ShapedText out_;
    // 26.6 fixed point: 32 bits would overflow after 2^25 columns.
    std::int64_t pen_ = 0;
    bool passed_ = false;
};

} // namespace

ShapedText TextShaper::shape(FontFace& face, QStringView text, FontFallback* fallback, std::int64_t limit,
                             TextDirection direction) {
    if (!face.isValid() || text.isEmpty())
        return {};
    const QList<uint> ucs4 = text.toUcs4(); // lone surrogates become U+FFFD
    const std::vector<std::uint32_t> codes(ucs4.begin(), ucs4.end());
    CharacterFaces faces(codes, 0, static_cast<int>(codes.size()), face, fallback);
    PieceShaper shaper(codes, limit, false);
    for (const BidiLine::Run& run : BidiLine::visualRuns(BidiLine::levels(codes, direction))) {
        for (int shown = 0; shown < run.length && !shaper.stopped();) {
            const FaceRun piece = faces.nextPiece(run, shown);
            shown += piece.length;
            shaper.add(piece, run.isRightToLeft());
        }
        if (shaper.stopped())
            break;
    }
    return shaper.finish();
}

ShapedText TextShaper::shapeRun(FontFace& face, std::span<const std::uint32_t> line, int start, int length,
                                TextDirection direction, FontFallback* fallback, std::int64_t glyphLimit) {
    if (!face.isValid() || length <= 0)
        return {};
    const BidiLine::Run run{start, length,
                            static_cast<std::uint8_t>(direction == TextDirection::RightToLeft)};
    CharacterFaces faces(line, start, length, face, fallback);
    PieceShaper shaper(line, glyphLimit, true);
    for (int shown = 0; shown < run.length;) {
        const FaceRun piece = faces.nextPiece(run, shown);
        shown += piece.length;
        shaper.add(piece, run.isRightToLeft());
    }
    return shaper.finish();
}
