#pragma once

#include "richtext/CharFormat.h"
#include "richtext/RichText.h"
#include "text/Font.h"
#include "text/ShapedText.h"
#include "text/TextLayout.h"
#include "text/TextStrip.h"

#include <QRgb>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FontCache;

// The characters of a rich text, each shaped on its own in the font of its own format and placed
// on the line by a layout. A surrogate pair is one character, in the format of its first half:
// either half alone has no glyph. Breaks and tabs show as spaces: the sign has one line.
//
// A line with right-to-left letters is put in visual order by the bidirectional algorithm with a
// left-to-right base. Each run of right-to-left characters in one format is shaped as a whole,
// so its letters join, and is placed as one unit that page filling never splits; left-to-right
// characters (numbers inside right-to-left text too) stay one unit each.
class StyledText {
public:
    // One unit of the layout: a character, or a right-to-left run.
    struct Character {
        Font font;
        const ShapedText* shaped; // owned by the font cache, or by `run`
        QRgb color;
        std::int64_t column;                   // left edge on the line
        std::shared_ptr<const ShapedText> run; // a right-to-left run's own shape; null otherwise

        // Adds the unit to `strip` at `x`, the strip sharing a run's shape.
        void addTo(TextStrip& strip, std::int64_t x) const;
    };

    // Shapes and places characters until the line's end passes `limit` columns: the characters
    // after that one are left out, so a caller that needs only that much never shapes them.
    // Characters in the automatic colour are drawn in `autoColor` (red in the low byte).
    // With `keepWords`, a page-filling layout breaks left-to-right text between words.
    StyledText(const RichText& text, FontCache& fonts, TextLayout layout,
               std::int64_t limit = ShapedText::kNoLimit,
               std::uint32_t autoColor = CharFormat::kDefaultAutoColor, bool keepWords = false);

    const std::vector<Character>& characters() const { return characters_; }
    std::vector<std::int64_t> advances() const;
    // The column after the last character placed.
    std::int64_t end() const { return end_; }

    // The format of code unit i; the default format where the document lacks one.
    static CharFormat formatAt(const RichText& text, qsizetype i);
    // A format colour (red in the low byte) as a pixel.
    static QRgb pixelOf(std::uint32_t color);
    // The pixel a format draws in, `autoColor` for the automatic colour.
    static QRgb pixelOf(const CharFormat& format, std::uint32_t autoColor);
    // The character drawn for `code`: a paragraph mark, line break or tab is a space, never a
    // box or a second line.
    static char32_t shownCode(char32_t code);
    // The text with every break and tab a space, for shaping as a whole.
    static QString shownText(const QString& text);
    // A right-to-left item: the whole text as one string in character 0's font, in a line that
    // reads right to left; empty for an empty text.
    static ShapedText oneString(const RichText& text, FontCache& fonts, std::int64_t limit);

    // How far a text is read for its ink: more than a program for any screen of 12 or more rows
    // holds of ordinary text, so the card and the preview, which draw different lengths, place it
    // alike.
    static constexpr std::int64_t kInkColumns = std::int64_t{1} << 20;
    // Rows the ink of the text's first kInkColumns columns takes, relative to the cell tops: of
    // the whole text as one string in character 0's font when `oneString`, else of its characters.
    static std::optional<TextStrip::Rows> inkRows(const RichText& text, FontCache& fonts, bool oneString);

private:
    void placeInLogicalOrder(const RichText& text, FontCache& fonts, TextLayout& layout, std::int64_t limit,
                             std::uint32_t autoColor, bool keepWords);
    void placeInVisualOrder(const RichText& text, FontCache& fonts, TextLayout& layout, std::int64_t limit,
                            std::uint32_t autoColor);

    std::vector<Character> characters_;
    std::int64_t end_ = 0;
};
