/*
 * Wraps a FreeType face at one pixel size. The constructor sets up a private size object, derives
 * the ascent, cell height, underline and synthetic bold from its metrics, and creates the HarfBuzz
 * font. glyph() then rasterises on demand into the shared glyph cache at one bit per pixel, and
 * character() shapes single characters and keeps them. Several FontFaces may share one FT_Face, so
 * each call that loads a glyph or shapes text activates this face's size first. Validity depends
 * on the HarfBuzz font, so any early return from the constructor leaves an invalid face.
 */
#include "text/FontFace.h"

#include "text/TextShaper.h"

#include <QString>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include <hb-ft.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The slant FreeType itself uses for oblique faces (about 12 degrees).
constexpr FT_Matrix kSlant = {0x10000, 0x0366A, 0, 0x10000};

// FreeType positions are 26.6 fixed point: adding 32 before dropping six bits rounds to the
// nearest pixel, so 96 (1.5 px) gives 2.
int roundPixels(FT_Pos value) {
    return static_cast<int>((value + 32) >> 6);
}

// Rounds up: 65 (just over one pixel) gives (65 + 63) >> 6 = 2.
int ceilPixels(FT_Pos value) {
    return static_cast<int>((value + 63) >> 6);
}

// With a negative pitch the buffer's first stored row is the bottom one, so visual row r lies
// (rows - 1 - r) rows in.
const unsigned char* bitmapRow(const FT_Bitmap& bitmap, unsigned row) {
    if (bitmap.pitch >= 0)
        return bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    return bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - row) * -bitmap.pitch;
}

// Whether pixel `column` of a rendered row is set; grey pixels (embedded bitmaps) are cut at half.
bool pixelSet(const FT_Bitmap& bitmap, const unsigned char* row, unsigned column) {
    // Mono rows pack eight pixels per byte, leftmost pixel in the high bit: column 10 is bit 0x20
    // of byte 1.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        return (row[column >> 3] & (0x80 >> (column & 7))) != 0;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        return row[column] >= 128;
    return false;
}

} // namespace

FontFace::FontFace(FT_Face face, int em, bool emboldened, bool slanted, GlyphCache& glyphs)
    : em_(em), slanted_(slanted), glyphs_(glyphs), glyphKey_(glyphs.newFace()) {
    // A null file or an em of zero leaves every metric at 0 and the face invalid; no reference is
    // taken, so the destructor releases nothing.
    if (face == nullptr || em <= 0)
        return;
    // Taken only once the face will be used, matching the single FT_Done_Face in the destructor.
    FT_Reference_Face(face);
    face_ = face;
    // Faces of one file share the parsed file; each size is its own FreeType size object.
    if (FT_New_Size(face_, &size_) != 0) {
        size_ = nullptr;
        return;
    }
    // On failure the size object is kept for the destructor, but hbFont_ stays null, so the face
    // is invalid.
    if (FT_Activate_Size(size_) != 0 || FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(em)) != 0)
        return;
    const FT_Size_Metrics& metrics = size_->metrics;
    ascent_ = ceilPixels(metrics.ascender);
    // The descender is negative, so it is negated before rounding up: an ascender of 13.2 px and a
    // descender of -3.1 px give 14 + 4 = 18.
    cellHeight_ = ascent_ + ceilPixels(-metrics.descender);
    if (FT_IS_SCALABLE(face_)) {
        const FT_Pos position = FT_MulFix(face_->underline_position, metrics.y_scale);
        const FT_Pos thickness = FT_MulFix(face_->underline_thickness, metrics.y_scale);
        // Example: a position of -2 px (-128) and a 1-pixel stroke give 128 - 32 = 96, which
        // rounds to row 2 below the baseline.
        underlineThickness_ = std::max(1, roundPixels(thickness));
        // The font gives the centre of the stroke, below the baseline when negative.
        underlineTop_ = roundPixels(-position - underlineThickness_ * 32);
    } else {
        // Faces that are not scalable get a one-row line (the thickness keeps its default of 1)
        // one row below the baseline.
        underlineTop_ = 1;
    }
    if (emboldened)
        emboldening_ = std::max(1, (em + 12) / 24);
    hbFont_ = hb_ft_font_create_referenced(face_);
    // The advances HarfBuzz takes from FreeType then use the same mono hinting target as
    // rasterise().
    hb_ft_font_set_load_flags(hbFont_, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
}

FontFace::~FontFace() {
    // Released in reverse order of creation: the HarfBuzz font with its own reference on the face,
    // then the size, then this face's reference.
    if (hbFont_ != nullptr)
        hb_font_destroy(hbFont_);
    if (size_ != nullptr)
        FT_Done_Size(size_);
    if (face_ != nullptr)
        FT_Done_Face(face_);
}

hb_font_t* FontFace::hbFont() {
    // Another FontFace of the same file may have activated its own size since; shaping needs this
    // one to be active.
    if (size_ != nullptr)
        FT_Activate_Size(size_);
    return hbFont_;
}

bool FontFace::hasGlyph(char32_t c) const {
    hb_codepoint_t index = 0;
    // Glyph 0 is .notdef, so a character mapped to it counts as missing.
    return hbFont_ != nullptr && hb_font_get_nominal_glyph(hbFont_, c, &index) && index != 0;
}

QString FontFace::familyName() const {
    return face_ != nullptr && face_->family_name != nullptr ? QString::fromUtf8(face_->family_name)
                                                             : QString();
}

const GlyphBitmap& FontFace::glyph(std::uint32_t index) {
    // Bitmaps are keyed by this face's id from newFace() plus the glyph index, so faces that share
    // a file never share bitmaps.
    if (const GlyphBitmap* kept = glyphs_.find(glyphKey_, index))
        return *kept;
    return glyphs_.insert(glyphKey_, index, rasterise(index));
}

GlyphBitmap FontFace::rasterise(std::uint32_t index) {
    GlyphBitmap out;
    if (!isValid())
        return out;
    // A slant needs the outline, so embedded bitmaps are skipped for synthesised italics.
    const FT_Int32 flags = FT_LOAD_TARGET_MONO | (slanted_ ? FT_LOAD_NO_BITMAP : FT_LOAD_RENDER);
    // Activated again, because the shared FT_Face may hold another FontFace's size.
    FT_Activate_Size(size_);
    if (FT_Load_Glyph(face_, index, flags) != 0)
        return out;
    FT_GlyphSlot slot = face_->glyph;
    if (slanted_ && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Transform(&slot->outline, &kSlant);
    // Without a slant, FT_LOAD_RENDER has already produced a bitmap; the slanted load skipped
    // rendering so the outline could be transformed, and it is rendered here in mono.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return out;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Blank glyphs such as a space return an empty bitmap, which the cache stores like any other.
    if (bitmap.width == 0 || bitmap.rows == 0)
        return out;

    // A synthesised bold ORs each row with itself shifted right, as wide as the added advance.
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // Example: a 5-column glyph with emboldening 1 becomes 6 columns wide, with a pitch of (6 + 7)
    // / 8 = 1 byte.
    out.width = static_cast<int>(bitmap.width) + emboldening_;
    out.rows = static_cast<int>(bitmap.rows);
    out.pitch = (out.width + 7) / 8;
    out.bits.assign(static_cast<std::size_t>(out.pitch * out.rows), 0);
    bool inked = false;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* source = bitmapRow(bitmap, row);
        std::uint8_t* target = out.bits.data() + static_cast<std::size_t>(row) * out.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            if (!pixelSet(bitmap, source, column))
                continue;
            // Each set pixel also sets the next `emboldening_` columns, which the added width
            // leaves room for.
            for (unsigned c = column; c <= column + static_cast<unsigned>(emboldening_); ++c)
                target[c >> 3] |= static_cast<std::uint8_t>(0x80 >> (c & 7));
            // inkTop is the first row with a set pixel and inkBottom is one past the last; both
            // keep their defaults when nothing is inked.
            if (!inked)
                out.inkTop = static_cast<int>(row);
            inked = true;
            out.inkBottom = static_cast<int>(row) + 1;
        }
    }
    return out;
}

const ShapedText& FontFace::character(char32_t c) {
    auto it = characters_.find(c);
    if (it == characters_.end()) {
        const char32_t code[] = {c};
        // Shaped with this face alone, without fallback; unordered_map keeps element references
        // valid across later inserts, so the returned reference lasts as long as the face.
        it = characters_.emplace(c, TextShaper::shape(*this, QString::fromUcs4(code, 1))).first;
    }
    return it->second;
}
