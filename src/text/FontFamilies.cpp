/*
 * Lists the families fontconfig knows, orders them, and resolves a name to the family the renderer
 * would actually draw it with. fontFamilies builds an empty pattern and an object set holding only
 * FC_FAMILY, so FcFontList returns every installed face carrying just its names. Those names then
 * go through sortedFamilies. standInFamily asks FontMatcher for the family itself first and for
 * the sans-serif match second.
 */
#include "text/FontFamilies.h"

#include "text/FontMatcher.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <optional>

QStringList fontFamilies() {
    // The empty pattern matches every face, and the object set limits each result to its family
    // names; the unique_ptr deleters free each fontconfig object on every return path.
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                        &FcObjectSetDestroy);
    if (!pattern || !objects)
        return {};
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), &FcFontSetDestroy);
    if (!fonts)
        return {};
    QStringList names;
    for (int i = 0; i < fonts->nfont; ++i) {
        // A face may carry several names (a family and its style-linked one): each matches it.
        FcChar8* name = nullptr;
        // n walks the face's family values in turn until FcPatternGetString stops reporting a
        // match.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
            names.append(QString::fromUtf8(reinterpret_cast<const char*>(name)));
    }
    return sortedFamilies(std::move(names));
}

QStringList sortedFamilies(QStringList names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        // Names equal when case is folded fall back to the case-sensitive UTF-16 comparison, so
        // "Arial" ('A' is 65) always sorts before "arial" ('a' is 97).
        return folded != 0 ? folded < 0 : a < b;
    });
    // std::unique drops only adjacent repeats; exact repeats compare equivalent under both keys,
    // so the sort has already put them side by side.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

QString standInFamily(const QString& family) {
    // Regular weight, roman and a panel size: the family, not a style of it, is what is asked.
    constexpr int kEm = 16;
    std::optional<FontMatch> found = FontMatcher::matchFamily(family, false, false, kEm);
    // matchFamily yields nothing for a blank name or a family fontconfig bound only weakly, and
    // that case falls back to sans-serif.
    if (!found)
        found = FontMatcher::matchSansSerif(false, false, kEm);
    return found ? found->family : QString();
}
