/*
 * Builds fontconfig requests and reads matched patterns into FontMatch values. match fills a
 * pattern with family, weight, slant and pixel size, runs the configuration and default
 * substitutions, and calls FcFontMatch. Its result goes through describe, which reads the file,
 * index and family and decides what must be synthesised. request builds the pattern FontRanking
 * passes to FcFontSort, with no weight or slant, so one sort serves every look.
 */
#include "text/FontMatcher.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// `familyRequired`: accept the match only when its family was asked for or bound as strongly
// (the configuration's stand-ins); a weak binding means fontconfig fell back to a default.
std::optional<FontMatch> match(const QByteArray& family, bool familyRequired, bool bold, bool italic,
                               int em) {
    PatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    // FcWeightFromOpenType maps the OpenType values 400 and 700 onto fontconfig's own weight
    // scale.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(bold ? 700 : 400));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, em);
    // Both substitutions must run before FcFontMatch: the configuration adds its aliases with
    // their bindings, and the default step fills every field still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr found(FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
    if (!found)
        return std::nullopt;

    if (familyRequired) {
        // Only the matched face's first family value is examined; a face with no family counts as
        // not found.
        FcValue value;
        FcValueBinding binding = FcValueBindingWeak;
        if (FcPatternGetWithBinding(found.get(), FC_FAMILY, 0, &value, &binding) != FcResultMatch ||
            binding != FcValueBindingStrong)
            return std::nullopt;
    }
    return FontMatcher::describe(found.get(), bold, italic);
}

} // namespace

std::optional<FontMatch> FontMatcher::matchFamily(const QString& family, bool bold, bool italic, int em) {
    // A blank or all-space name returns nothing rather than whatever default fontconfig would
    // choose.
    if (family.trimmed().isEmpty())
        return std::nullopt;
    return match(family.toUtf8(), true, bold, italic, em);
}

std::optional<FontMatch> FontMatcher::matchSansSerif(bool bold, bool italic, int em) {
    // The family is not required here, so any face fontconfig settles on is accepted.
    return match(QByteArrayLiteral("sans-serif"), false, bold, italic, em);
}

FcPattern* FontMatcher::request(const QByteArray& family, int em) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return nullptr;
    if (!family.trimmed().isEmpty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    // sans-serif is appended after the asked family, so FcFontSort ranks it second; with a blank
    // family it is the only family in the pattern.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, em);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

std::optional<FontMatch> FontMatcher::describe(const FcPattern* pattern, bool bold, bool italic) {
    FcChar8* file = nullptr;
    if (pattern == nullptr || FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FontMatch out;
    out.file = QByteArray(reinterpret_cast<const char*>(file));
    // When the pattern has no FC_INDEX, index stays 0, the first face in the file.
    FcPatternGetInteger(pattern, FC_INDEX, 0, &out.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch)
        out.family = QString::fromUtf8(reinterpret_cast<const char*>(family));
    // The usual configuration marks synthesis itself (embolden, a slanting matrix) and then reports
    // the weight and slant asked for; without it the face's own weight and slant tell.
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    FcPatternGetBool(pattern, FC_EMBOLDEN, 0, &embolden);
    const bool slantingMatrix = FcPatternGetMatrix(pattern, FC_MATRIX, 0, &matrix) == FcResultMatch &&
                                matrix != nullptr && matrix->xy != 0;
    // For example, when bold is asked of a face reporting regular weight (80, below demibold's
    // 180), the result is emboldened; a bold face (200) is not, unless the configuration set
    // FC_EMBOLDEN.
    out.emboldened = bold && (embolden == FcTrue || weight < FC_WEIGHT_DEMIBOLD);
    // A nonzero xy term in the matrix is a shear. So italic is synthesised when the configuration
    // sheared the face or when the face is roman; an italic or oblique face without a matrix is
    // used as it is.
    out.slanted = italic && (slantingMatrix || slant == FC_SLANT_ROMAN);
    FcBool scalable = FcTrue;
    // A pattern without FC_SCALABLE counts as scalable.
    FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable);
    out.scalable = scalable == FcTrue;
    return out;
}
