/*
 * Chooses, for each character, the face that draws it in one format: the format's own face when it
 * has the glyph, otherwise the first face in fontconfig's ranking of the family that really has
 * it. The ranking and each candidate's faces are fetched lazily from the FontCache and remembered,
 * and so is every character's answer, so each character is searched at most once per format.
 */
#include "text/FontFallback.h"

#include "text/FontCache.h"
#include "text/FontFace.h"
#include "text/FontRanking.h"

#include <QChar>

namespace {

// Controls (a paragraph mark) and format characters (joiners, direction marks) need no glyph.
bool drawsSomething(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category != QChar::Other_Control && category != QChar::Other_Format;
}

} // namespace

FontFallback::FontFallback(FontCache& fonts, FontFace& own, const QString& family, bool bold, bool italic)
    : fonts_(fonts), own_(own), family_(family), bold_(bold), italic_(italic) {}

FontFallback::~FontFallback() = default;

FontFace& FontFallback::faceFor(char32_t c) {
    auto it = faces_.find(c);
    if (it == faces_.end()) {
        FontFace* face = &own_;
        // Controls and format characters keep the own face even without a glyph, so they never
        // start a search.
        if (!own_.hasGlyph(c) && drawsSomething(c)) {
            if (FontFace* found = search(c))
                face = found;
        }
        // Misses are stored too, mapped to the own face, so a character that no face has is
        // searched only once.
        it = faces_.emplace(c, face).first;
    }
    return *it->second;
}

FontFace* FontFallback::search(char32_t c) {
    // The ranking is built on the first miss only; the candidate table is sized to match it and
    // filled in as faces are tried.
    if (!ranking_) {
        ranking_ = fonts_.ranking(family_, own_.em());
        candidates_.assign(static_cast<std::size_t>(ranking_->size()), Candidate{});
    }
    // fontconfig's coverage and a face's own character map may disagree; the face decides.
    for (int i = 0; i < ranking_->size(); ++i) {
        if (!ranking_->covers(i, c))
            continue;
        // First the ranked family as matched for this format's weight and slant, which may
        // synthesise bold or italic.
        if (FontFace* face = familyFace(i); face != nullptr && face->hasGlyph(c))
            return face;
        // The family's face for the look lacks it (a bold face with fewer scripts than the regular).
        if (FontFace* face = rankedFace(ranking_->closest(i, c, bold_, italic_));
            face != nullptr && face->hasGlyph(c))
            return face;
    }
    return nullptr;
}

FontFace* FontFallback::familyFace(int i) {
    Candidate& candidate = candidates_[static_cast<std::size_t>(i)];
    // The tried flag keeps a failed match or open from being repeated; a failure is remembered as
    // null.
    if (!candidate.familyTried) {
        candidate.familyTried = true;
        const std::optional<FontMatch> match =
            fonts_.match(ranking_->family(i), false, own_.em(), bold_, italic_);
        if (match)
            candidate.family =
                fonts_.openFace(match->file, match->index, own_.em(), match->emboldened, match->slanted);
    }
    return candidate.family;
}

FontFace* FontFallback::rankedFace(int i) {
    Candidate& candidate = candidates_[static_cast<std::size_t>(i)];
    if (!candidate.rankedTried) {
        candidate.rankedTried = true;
        // The ranking's own face closest to the format's look, opened at the format's em like the
        // others.
        if (const std::optional<FontMatch> match = ranking_->face(i, bold_, italic_))
            candidate.ranked =
                fonts_.openFace(match->file, match->index, own_.em(), match->emboldened, match->slanted);
    }
    return candidate.ranked;
}
