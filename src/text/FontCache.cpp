/*
 * Resolves a character format to faces through a chain of caches: format to face and fallback,
 * family to a fontconfig match, file and index to an open FreeType face, and file, size and
 * synthesis flags to a FontFace. Failures are kept as well (a null match, a null FT_Face, an
 * invalid FontFace), so they are not looked up again. The FreeType library is created first and
 * freed last, and the FontFaces are destroyed before the FT_Faces they reference.
 */
#include "text/FontCache.h"

#include "text/FontFace.h"
#include "text/FontFallback.h"
#include "text/FontRanking.h"

#include <ft2build.h>
#include FT_FREETYPE_H

FontCache::FontCache(std::size_t glyphBudget) : glyphs_(glyphBudget) {
    // On failure the library stays null, so every file later opens as null and every font comes
    // out null, while the cache itself still works.
    if (FT_Init_FreeType(&library_) != 0)
        library_ = nullptr;
}

FontCache::~FontCache() {
    // The one-entry shortcut points into formats_, so it is cleared before that map.
    last_ = nullptr;
    formats_.clear();
    rankings_.clear();
    faces_.clear(); // before the files and the library they come from
    // Each FontFace takes its own reference on its face, so these calls release only the cache's
    // reference, after all the FontFaces have let theirs go.
    for (const auto& [key, face] : files_) {
        if (face != nullptr)
            FT_Done_Face(face);
    }
    if (library_ != nullptr)
        FT_Done_FreeType(library_);
}

Font FontCache::makeFont(const CharFormat& format) {
    const int em = emOf(format.heightTwips);
    // Heights under 15 twips give em 0: a null font that still keeps the underline flag.
    if (em <= 0)
        return Font(nullptr, format.underline);
    FormatKey key(format.faceName, em, format.bold, format.italic);
    // Consecutive characters usually share a format, so the last lookup is reused without a map
    // search; last_ stays valid because std::map never moves its elements.
    if (last_ == nullptr || key != lastFormat_) {
        auto it = formats_.find(key);
        if (it == formats_.end())
            it = formats_.emplace(key, findFonts(format.faceName, em, format.bold, format.italic)).first;
        lastFormat_ = std::move(key);
        last_ = &it->second;
    }
    return Font(last_->face, format.underline, last_->fallback.get());
}

FontCache::FormatFonts FontCache::findFonts(const QString& faceName, int em, bool bold, bool italic) {
    FormatFonts out;
    out.face = findFace(faceName, em, bold, italic);
    if (out.face != nullptr)
        out.fallback = std::make_unique<FontFallback>(*this, *out.face, faceName, bold, italic);
    return out;
}

FontFace* FontCache::findFace(const QString& faceName, int em, bool bold, bool italic) {
    // The named family comes first, then the sans-serif match; a match whose file will not open at
    // this size falls through to the next.
    for (const bool sansSerif : {false, true}) {
        const std::optional<FontMatch> found = match(faceName, sansSerif, em, bold, italic);
        if (!found)
            continue;
        if (FontFace* face = openFace(found->file, found->index, em, found->emboldened, found->slanted))
            return face;
    }
    return nullptr;
}

std::optional<FontMatch> FontCache::match(const QString& family, bool sansSerif, int em, bool bold,
                                          bool italic) {
    // Sans-serif matches ignore the family, so one entry serves every format that falls back to
    // sans-serif.
    MatchKey key(sansSerif ? QString() : family, sansSerif, bold, italic);
    auto it = matches_.find(key);
    // A cached miss or a scalable match is reused at any em; a bitmap match is matched again for
    // the em asked for, and the new result replaces it.
    if (it != matches_.end() && (!it->second || it->second->scalable))
        return it->second;
    std::optional<FontMatch> found = sansSerif ? FontMatcher::matchSansSerif(bold, italic, em)
                                               : FontMatcher::matchFamily(family, bold, italic, em);
    matches_.insert_or_assign(std::move(key), found);
    return found;
}

std::shared_ptr<FontRanking> FontCache::ranking(const QString& family, int em) {
    auto it = rankings_.find(family);
    // Same rule as for matches: a scalable ranking serves every em, a bitmap one only the em it
    // was built for.
    if (it != rankings_.end() && (it->second->isScalable() || it->second->em() == em))
        return it->second;
    auto made = std::make_shared<FontRanking>(family, em);
    rankings_.insert_or_assign(family, made);
    return made;
}

FontFace* FontCache::openFace(const QByteArray& file, int index, int em, bool emboldened, bool slanted) {
    FaceKey key(file, index, em, emboldened, slanted);
    auto it = faces_.find(key);
    if (it == faces_.end())
        it = faces_
                 .emplace(std::move(key),
                          std::make_unique<FontFace>(openFile(file, index), em, emboldened, slanted, glyphs_))
                 .first;
    // An invalid face stays in the map so it is not rebuilt, but callers see null.
    return it->second->isValid() ? it->second.get() : nullptr;
}

FT_Face FontCache::openFile(const QByteArray& file, int index) {
    FileKey key(file, index);
    auto it = files_.find(key);
    if (it == files_.end()) {
        FT_Face face = nullptr;
        // FT_New_Face takes a file path; a failure is kept as a null entry.
        if (library_ == nullptr || FT_New_Face(library_, file.constData(), index, &face) != 0)
            face = nullptr;
        it = files_.emplace(std::move(key), face).first;
    }
    return it->second;
}
