/*
 * Turns character formats into fonts through two caches. Formats map to the face chosen for them,
 * and faces are opened once per file, index, size and synthesis flags. The last format and its
 * face are remembered, so a run of equal formats skips the map lookup. Every face belongs to one
 * FreeType library, which is released last.
 */
#include "encode/FontCache.h"

#include "encode/FontFace.h"
#include "encode/FontMatcher.h"

#include <ft2build.h>
#include FT_FREETYPE_H

FontCache::FontCache() {
    if (FT_Init_FreeType(&library_) != 0)
        library_ = nullptr;
}

FontCache::~FontCache() {
    formats_.clear();
    faces_.clear(); // before the library that owns them
    if (library_ != nullptr)
        FT_Done_FreeType(library_);
}

Font FontCache::makeFont(const CharFormat& format) {
    const int em = emOf(format.heightTwips);
    if (em <= 0)
        return Font(nullptr, format.underline);
    FormatKey key(format.faceName, em, format.bold, format.italic);
    // A null remembered face also forces the lookup, so a format that found no face is looked up
    // in the map on every call.
    if (lastFace_ == nullptr || key != lastFormat_) {
        auto it = formats_.find(key);
        if (it == formats_.end())
            it = formats_.emplace(key, findFace(format.faceName, em, format.bold, format.italic)).first;
        lastFormat_ = std::move(key);
        lastFace_ = it->second;
    }
    return Font(lastFace_, format.underline);
}

FontFace* FontCache::findFace(const QString& faceName, int em, bool bold, bool italic) {
    // The named family comes first, then a sans-serif face as a fallback; the first one that opens
    // is used.
    for (const auto& match : {FontMatcher::matchFamily(faceName, bold, italic, em),
                              FontMatcher::matchSansSerif(bold, italic, em)}) {
        if (!match)
            continue;
        if (FontFace* face = openFace(match->file, match->index, em, match->emboldened, match->slanted))
            return face;
    }
    return nullptr;
}

FontFace* FontCache::openFace(const QByteArray& file, int index, int em, bool emboldened, bool slanted) {
    FaceKey key(file, index, em, emboldened, slanted);
    auto it = faces_.find(key);
    if (it == faces_.end())
        it = faces_
                 .emplace(std::move(key),
                          std::make_unique<FontFace>(library_, file, index, em, emboldened, slanted))
                 .first;
    // A face that failed to open stays cached, so the same file is not opened again, but it yields
    // null.
    return it->second->isValid() ? it->second.get() : nullptr;
}
