#pragma once

#include "richtext/CharFormat.h"
#include "text/Font.h"
#include "text/FontMatcher.h"
#include "text/GlyphCache.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

class FontFace;
class FontFallback;
class FontRanking;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// Makes the fonts of character formats. Faces and their HarfBuzz fonts are kept per
// (face file, em, bold, italic) and the choice of face per format, so a text that changes format
// every few characters opens each face once; so are the faces standing in for characters a
// format's face lacks, and fontconfig's ranking of them. Rasterised glyphs are kept up to
// `glyphBudget` bytes for all faces together. Fonts, and everything shaped with them, stay valid
// as long as the cache.
class FontCache {
public:
    // The largest em drawn. A screen shows at most 16 rows of a cell whose top lies at most 9 rows
    // above it, so no more than a character's top 25 rows are ever seen: 256 pixels is ten times
    // that and far above the sizes people pick (the panel's largest is 21), while a glyph stays a
    // few kilobytes. Rich text states up to 21,844 pixels, tens of megabytes a glyph.
    static constexpr int kMaxEm = 256;

    explicit FontCache(std::size_t glyphBudget = GlyphCache::kDefaultBudget);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font of a format: em = heightTwips / 15 pixels (at most kMaxEm), weight 700 or 400, the
    // format's slant and underline; the sans-serif match when the face is missing, and faces that
    // have them for the characters it lacks. Never anti-aliased.
    Font makeFont(const CharFormat& format);
    // heightTwips / 15, truncated toward zero, and no more than kMaxEm.
    static int emOf(int heightTwips) { return std::min(heightTwips / 15, kMaxEm); }

    const GlyphCache& glyphs() const { return glyphs_; }

private:
    friend class FontFallback;

    struct FormatFonts {
        FontFace* face = nullptr;
        std::unique_ptr<FontFallback> fallback;
    };
    using FormatKey = std::tuple<QString, int, bool, bool>;       // face name, em, bold, italic
    using MatchKey = std::tuple<QString, bool, bool, bool>;       // family, sans-serif, bold, italic
    using FileKey = std::tuple<QByteArray, int>;                  // file, face index
    using FaceKey = std::tuple<QByteArray, int, int, bool, bool>; // file, index, em, synthesised bold, italic

    FormatFonts findFonts(const QString& faceName, int em, bool bold, bool italic);
    FontFace* findFace(const QString& faceName, int em, bool bold, bool italic);
    std::shared_ptr<FontRanking> ranking(const QString& family, int em);
    std::optional<FontMatch> match(const QString& family, bool sansSerif, int em, bool bold, bool italic);
    FontFace* openFace(const QByteArray& file, int index, int em, bool emboldened, bool slanted);
    FT_Face openFile(const QByteArray& file, int index);

    FT_Library library_ = nullptr;
    GlyphCache glyphs_; // before the faces, which use it as long as they live
    // Matching is slow next to everything else; a scalable face found at one size serves all.
    std::map<MatchKey, std::optional<FontMatch>> matches_;
    std::map<FileKey, FT_Face> files_; // null where FreeType could not open the file
    std::map<FaceKey, std::unique_ptr<FontFace>> faces_;
    // Sorting every face is slow too; outline faces rank the same at every size.
    std::map<QString, std::shared_ptr<FontRanking>> rankings_;
    std::map<FormatKey, FormatFonts> formats_;
    FormatKey lastFormat_;
    const FormatFonts* last_ = nullptr;
};
