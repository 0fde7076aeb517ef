#pragma once

#include "text/GlyphBitmap.h"
#include "text/GlyphCache.h"
#include "text/ShapedText.h"

#include <QString>

#include <cstdint>
#include <unordered_map>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_SizeRec_* FT_Size;
typedef struct hb_font_t hb_font_t;

// One face of a font file at one pixel size, with its HarfBuzz font and a cache of single shaped
// characters; its rasterised glyphs live in the font cache's glyph cache. Bold and italic are synthesised
// when the family lacks the real face: bold widens every glyph and its advance by em / 24 pixels (at least
// one), italic slants the outline by about 12 degrees.
class FontFace {
public:
    // `face` is an open FreeType face (shared: the face takes its own reference) or null; `glyphs`
    // must outlive the face.
    FontFace(FT_Face face, int em, bool emboldened, bool slanted, GlyphCache& glyphs);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // False when the file could not be opened at that size; such a face draws nothing.
    bool isValid() const { return hbFont_ != nullptr; }
    int em() const { return em_; }
    QString familyName() const;                        // as the font file names it
    int ascent() const { return ascent_; }             // rows from the cell top to the baseline
    int cellHeight() const { return cellHeight_; }     // ascent + descent
    int underlineTop() const { return underlineTop_; } // rows below the baseline
    int underlineThickness() const { return underlineThickness_; }
    int emboldening() const { return emboldening_; } // extra columns per glyph, 0 for a real face
    // The HarfBuzz font, with this face's size made the active one of the shared FreeType face.
    hb_font_t* hbFont();
    // Whether the character map has `c` (a symbol font's private-use codes count).
    bool hasGlyph(char32_t c) const;

    // The glyph in one bit per pixel (never anti-aliased); an empty bitmap when it cannot be drawn.
    // Valid until the next glyph of any face of the same font cache is asked for.
    const GlyphBitmap& glyph(std::uint32_t index);
    // One character shaped on its own in this face. The reference stays valid as long as the face.
    const ShapedText& character(char32_t c);

private:
    GlyphBitmap rasterise(std::uint32_t index);

    FT_Face face_ = nullptr;
    FT_Size size_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    int em_;
    bool slanted_;
    int emboldening_ = 0;
    int ascent_ = 0;
    int cellHeight_ = 0;
    int underlineTop_ = 0;
    int underlineThickness_ = 1;
    GlyphCache& glyphs_;
    std::uint32_t glyphKey_;
    std::unordered_map<char32_t, ShapedText> characters_;
};
