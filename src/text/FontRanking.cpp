/*
 * Holds fontconfig's sorted font set for one family at one pixel size, with each face's character
 * map kept beside it. It answers which faces cover a character and which face of the same family
 * best fits a weight and slant. The constructor builds the request through FontMatcher::request
 * and sorts with FcFontSort; the destructor frees the set. The cached character maps point into
 * that set, so they are valid only while this object lives.
 */
#include "text/FontRanking.h"

#include <fontconfig/fontconfig.h>

#include <cmath>

namespace {

// Weight is read as an integer first; variable faces store it as a double, which is read only when
// the integer read fails. A face with neither counts as regular.
double weightOf(const FcPattern* face) {
    int whole = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(face, FC_WEIGHT, 0, &whole) == FcResultMatch)
        return whole;
    double fraction = FC_WEIGHT_REGULAR;
    FcPatternGetDouble(face, FC_WEIGHT, 0, &fraction); // variable faces
    return fraction;
}

bool isSlanted(const FcPattern* face) {
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(face, FC_SLANT, 0, &slant);
    // Italic and oblique both count as slanted.
    return slant != FC_SLANT_ROMAN;
}

} // namespace

FontRanking::FontRanking(const QString& family, int em) : em_(em) {
    FcPattern* request = FontMatcher::request(family.toUtf8(), em);
    if (request == nullptr)
        return;
    // Untrimmed: trimming would only drop faces never chosen, and costs more than it saves.
    FcResult result = FcResultNoMatch;
    // The null charset argument means fontconfig builds no union of the faces' coverage.
    fonts_ = FcFontSort(nullptr, request, FcFalse, nullptr, &result);
    FcPatternDestroy(request);
    if (fonts_ == nullptr)
        return;
    characters_.reserve(static_cast<std::size_t>(fonts_->nfont));
    for (int i = 0; i < fonts_->nfont; ++i) {
        FcBool scalable = FcTrue;
        FcPatternGetBool(fonts_->fonts[i], FC_SCALABLE, 0, &scalable);
        // scalable_ stays true only while every face is scalable; a face without FC_SCALABLE
        // counts as scalable.
        scalable_ = scalable_ && scalable == FcTrue;
        FcCharSet* characters = nullptr;
        // A face without a character map keeps a null entry, so indices stay aligned with fonts_
        // and covers reports false for it.
        if (FcPatternGetCharSet(fonts_->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch)
            characters = nullptr;
        characters_.push_back(characters);
    }
}

FontRanking::~FontRanking() {
    if (fonts_ != nullptr)
        FcFontSetDestroy(fonts_);
}

int FontRanking::size() const {
    return fonts_ != nullptr ? fonts_->nfont : 0;
}

bool FontRanking::covers(int i, char32_t c) const {
    // i must lie in [0, size()); it is not checked.
    const FcCharSet* characters = characters_[static_cast<std::size_t>(i)];
    return characters != nullptr && FcCharSetHasChar(characters, c) == FcTrue;
}

QString FontRanking::family(int i) const {
    FcChar8* name = nullptr;
    // fonts_ must be non-null here, which holds whenever i < size() is positive.
    if (FcPatternGetString(fonts_->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

int FontRanking::closest(int i, char32_t c, bool bold, bool italic) const {
    const QString wanted = family(i);
    const double weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const auto distance = [&](int j) {
        const FcPattern* face = fonts_->fonts[j];
        // A slant mismatch costs 1000, more than any weight gap on fontconfig's 0 to 215 scale, so
        // slant decides first and weight second. With bold roman asked (200), a regular roman face
        // scores 120 and a bold italic one 1000.
        return (isSlanted(face) != italic ? 1000.0 : 0.0) + std::abs(weightOf(face) - weight);
    };
    // Face i starts as the best without a coverage check. A later face replaces it only when
    // strictly nearer, so ties keep the earlier-ranked face.
    int best = i;
    double nearest = distance(i);
    for (int j = i + 1; j < size(); ++j) {
        if (!covers(j, c) || family(j) != wanted)
            continue;
        if (const double d = distance(j); d < nearest) {
            best = j;
            nearest = d;
        }
    }
    return best;
}

std::optional<FontMatch> FontRanking::face(int i, bool bold, bool italic) const {
    // describe decides synthesis from the ranked face's own pattern.
    return FontMatcher::describe(fonts_->fonts[i], bold, italic);
}
