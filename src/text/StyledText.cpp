/*
 * Turns rich text into placed characters. Each code point, or in right-to-left runs each piece of
 * one format, gets its font, its shaped glyphs, its colour and a column from TextLayout. Text that
 * may read right to left goes through the bidi visual runs. Other text is placed in logical order,
 * optionally keeping words whole within pages. Placement stops once the layout's end passes the
 * limit. The static helpers map unit indices to formats, colours to pixels and control characters
 * to spaces.
 */
#include "text/StyledText.h"

#include "text/BidiLine.h"
#include "text/FontCache.h"

#include <algorithm>

namespace {

// The shown code points of a text, each with the index of its first code unit (whose format it
// takes): a surrogate pair is one code point, a lone surrogate U+FFFD.
struct CodePoints {
    // codes and firstUnits run in parallel. For "a😀b" the four units give codes of length 3 and
    // firstUnits {0, 1, 3}.
    std::vector<std::uint32_t> codes;
    std::vector<qsizetype> firstUnits;

    explicit CodePoints(const QString& units) {
        codes.reserve(static_cast<std::size_t>(units.size()));
        firstUnits.reserve(static_cast<std::size_t>(units.size()));
        for (qsizetype i = 0; i < units.size(); ++i) {
            firstUnits.push_back(i);
            char32_t code = units[i].unicode();
            if (units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(units[i], units[i + 1]);
                ++i;
            } else if (units[i].isSurrogate()) {
                code = QChar::ReplacementCharacter;
            }
            // Line breaks, tabs and separators become spaces before the bidi levels are computed,
            // so the levels see spaces rather than separators.
            codes.push_back(StyledText::shownCode(code));
        }
    }
};

} // namespace

StyledText::StyledText(const RichText& text, FontCache& fonts, TextLayout layout, std::int64_t limit,
                       std::uint32_t autoColor, bool keepWords) {
    // Room for every character of an ordinary text; a long one that stops early takes no more.
    characters_.reserve(static_cast<std::size_t>(std::min<qsizetype>(text.text.size(), 1 << 16)));
    if (BidiLine::mayReadRightToLeft(text.text))
        placeInVisualOrder(text, fonts, layout, limit, autoColor);
    else
        placeInLogicalOrder(text, fonts, layout, limit, autoColor, keepWords && layout.fillsPages());
    // end_ is the layout's end after the last placed character, which may lie past limit.
    end_ = layout.end();
}

void StyledText::placeInLogicalOrder(const RichText& text, FontCache& fonts, TextLayout& layout,
                                     std::int64_t limit, std::uint32_t autoColor, bool keepWords) {
    const QString& units = text.text;
    // The code point at unit i, and the unit after it.
    const auto codeAt = [&units](qsizetype i, qsizetype* next) {
        // Here a lone surrogate is passed on as its own unit value.
        char32_t code = units[i].unicode();
        *next = i + 1;
        if (units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(units[i], units[i + 1]);
            *next = i + 2;
        }
        return shownCode(code);
    };
    const auto isSpace = [](char32_t code) { return QChar::isSpace(code); };
    bool inWord = false;
    // The limit is checked before each character, so the one that crosses it is still placed. With
    // a limit of 100, an end of 95 and an advance of 10, that character lands and the loop stops
    // at an end of 105.
    for (qsizetype i = 0, next = 0; i < units.size() && layout.end() <= limit; i = next) {
        const CharFormat format = formatAt(text, i);
        const char32_t code = codeAt(i, &next);
        const Font font = fonts.makeFont(format);
        const ShapedText& shaped = font.character(code);
        std::int64_t column = 0;
        // A space ends the current word and is placed through placeSpace.
        if (keepWords && isSpace(code)) {
            inWord = false;
            column = layout.placeSpace(shaped.advance);
        } else {
            if (keepWords && !inWord) {
                // The word's width, read only as far as a page: a wider word is cut anyway.
                std::int64_t width = shaped.advance;
                // Measuring starts after the word's first character and stops at the next space or
                // at the end of the text.
                for (qsizetype j = next, after = 0; j < units.size() && width <= layout.pageWidth();
                     j = after) {
                    const char32_t c = codeAt(j, &after);
                    if (isSpace(c))
                        break;
                    width += fonts.makeFont(formatAt(text, j)).character(c).advance;
                }
                // Called once per word, at its first character, with the whole word's measured
                // width.
                layout.startWord(width);
                inWord = true;
            }
            column = layout.place(shaped.advance);
        }
        characters_.push_back({font, &shaped, pixelOf(format, autoColor), column, {}});
    }
}

void StyledText::placeInVisualOrder(const RichText& text, FontCache& fonts, TextLayout& layout,
                                    std::int64_t limit, std::uint32_t autoColor) {
    const CodePoints line(text.text);
    // Code point i takes the format of its first code unit.
    const auto formatOf = [&](int i) { return formatAt(text, line.firstUnits[static_cast<std::size_t>(i)]); };
    for (const BidiLine::Run& run :
         BidiLine::visualRuns(BidiLine::levels(line.codes, TextDirection::LeftToRight))) {
        if (layout.end() > limit)
            break;
        if (!run.isRightToLeft()) {
            // Left-to-right runs are placed one code point at a time, as in logical order.
            for (int i = run.start; i < run.start + run.length && layout.end() <= limit; ++i) {
                const CharFormat format = formatOf(i);
                const Font font = fonts.makeFont(format);
                const ShapedText& shaped = font.character(line.codes[static_cast<std::size_t>(i)]);
                characters_.push_back(
                    {font, &shaped, pixelOf(format, autoColor), layout.place(shaped.advance), {}});
            }
            continue;
        }
        // Pieces of one format, the last in logical order leftmost.
        for (int end = run.start + run.length; end > run.start && layout.end() <= limit;) {
            const CharFormat format = formatOf(end - 1);
            int start = end - 1;
            while (start > run.start && formatOf(start - 1) == format)
                --start;
            const Font font = fonts.makeFont(format);
            // Glyphs past the limit cannot show wherever the run lands, as it lands no further left.
            auto shaped = std::make_shared<const ShapedText>(font.shapeRun(
                line.codes, start, end - start, TextDirection::RightToLeft, limit - layout.end()));
            characters_.push_back(
                {font, shaped.get(), pixelOf(format, autoColor), layout.place(shaped->advance), shaped});
            end = start;
        }
    }
}

void StyledText::Character::addTo(TextStrip& strip, std::int64_t x) const {
    // run is set only for right-to-left pieces, and it picks the overload.
    if (run)
        strip.add(font, run, x, color);
    else
        strip.add(font, *shaped, x, color);
}

ShapedText StyledText::oneString(const RichText& text, FontCache& fonts, std::int64_t limit) {
    // An empty text gives a ShapedText with advance 0 and no glyphs.
    if (text.isEmpty())
        return {};
    // The whole text is shaped right to left in the first character's format, after control
    // characters become spaces; the formats of the other characters play no part.
    return fonts.makeFont(formatAt(text, 0)).shape(shownText(text.text), limit, TextDirection::RightToLeft);
}

std::optional<TextStrip::Rows> StyledText::inkRows(const RichText& text, FontCache& fonts, bool oneString) {
    if (text.isEmpty())
        return std::nullopt;
    TextStrip strip(0);
    // Colour and column are 0 because only the ink rows are read. The layout has no page width, so
    // the rows reflect the whole text laid out in one strip.
    if (oneString) {
        strip.add(fonts.makeFont(formatAt(text, 0)), StyledText::oneString(text, fonts, kInkColumns), 0, 0);
    } else {
        const StyledText styled(text, fonts, TextLayout(0), kInkColumns);
        strip.reserve(styled.characters().size());
        for (const Character& character : styled.characters())
            character.addTo(strip, character.column);
    }
    return strip.inkRows();
}

std::vector<std::int64_t> StyledText::advances() const {
    std::vector<std::int64_t> out;
    out.reserve(characters_.size());
    for (const Character& character : characters_)
        out.push_back(character.shaped->advance);
    return out;
}

CharFormat StyledText::formatAt(const RichText& text, qsizetype i) {
    // An index outside formats gives a default CharFormat, so a formats list shorter than the text
    // still works.
    if (i >= 0 && static_cast<std::size_t>(i) < text.formats.size())
        return text.formats[static_cast<std::size_t>(i)];
    return CharFormat{};
}

QRgb StyledText::pixelOf(std::uint32_t color) {
    // The colour holds red in its low byte: 0x102030 becomes red 0x30, green 0x20 and blue 0x10.
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QRgb StyledText::pixelOf(const CharFormat& format, std::uint32_t autoColor) {
    // A format marked automatic takes the configured colour instead of its own.
    return pixelOf(format.autoColor ? autoColor : format.color);
}

char32_t StyledText::shownCode(char32_t code) {
    switch (code) {
    case U'\r':
    case U'\n':
    case U'\t':
    case U'\u2028':
    // Each replacement is one code point for one code point, so indices into the text stay valid.
    case U'\u2029':
        return U' ';
    default:
        return code;
    }
}

QString StyledText::shownText(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = QChar(static_cast<char16_t>(shownCode(c.unicode())));
    return out;
}
