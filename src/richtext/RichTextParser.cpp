/*
 * Drives the lexer and turns its tokens into a RichText. run() pulls tokens until End, or until
 * the document's outer group closes. Braces go to openGroup and closeGroup; everything else goes
 * to controlWord, controlSymbol, text or hexByte. group_ holds the formatting and destination of
 * the current group, and stack_ holds the saved states of the enclosing groups, so a closing brace
 * restores whatever the group changed. The destination decides where characters go: to the builder
 * in out_, the font table, the colour table (collected in colors_), or nowhere. format() rebuilds
 * its cached CharFormat only after a change sets formatStale_.
 */
#include "richtext/RichTextParser.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using Token = RichTextLexer::Token;
using Kind = RichTextLexer::Kind;

// What a known control word does; the parser acts on this value rather than on the word's name.
enum class Word : std::uint8_t {
    Skip, // a destination whose text is not part of the document
    FontTable,
    ColorTable,
    AnsiCodePage,
    DefaultFont,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    FontSize,
    Color,
    Font,
    Charset,
    CodePage,
    Red,
    Green,
    Blue,
    UnicodeSkip,
    Unicode,
    Paragraph,
    Character, // a word that stands for one character
};

// One row of the word table; character is only read for Word::Character rows.
struct WordEntry {
    std::string_view name;
    Word word;
    char16_t character = 0;
};

// Sorted by name for the binary search.
constexpr std::array kWords{
    WordEntry{"annotation", Word::Skip},
    WordEntry{"ansicpg", Word::AnsiCodePage},
    WordEntry{"author", Word::Skip},
    WordEntry{"b", Word::Bold},
    WordEntry{"blue", Word::Blue},
    WordEntry{"bullet", Word::Character, u'\u2022'},
    WordEntry{"cf", Word::Color},
    WordEntry{"colortbl", Word::ColorTable},
    WordEntry{"comment", Word::Skip},
    WordEntry{"cpg", Word::CodePage},
    WordEntry{"datastore", Word::Skip},
    WordEntry{"deff", Word::DefaultFont},
    WordEntry{"doccomm", Word::Skip},
    WordEntry{"emdash", Word::Character, u'\u2014'},
    WordEntry{"emspace", Word::Character, u'\u2003'},
    WordEntry{"endash", Word::Character, u'\u2013'},
    WordEntry{"enspace", Word::Character, u'\u2002'},
    WordEntry{"f", Word::Font},
    WordEntry{"falt", Word::Skip},
    WordEntry{"fcharset", Word::Charset},
    WordEntry{"fldinst", Word::Skip},
    WordEntry{"fonttbl", Word::FontTable},
    WordEntry{"footer", Word::Skip},
    WordEntry{"footerf", Word::Skip},
    WordEntry{"footerl", Word::Skip},
    WordEntry{"footerr", Word::Skip},
    WordEntry{"footnote", Word::Skip},
    WordEntry{"fs", Word::FontSize},
    WordEntry{"generator", Word::Skip},
    WordEntry{"green", Word::Green},
    WordEntry{"header", Word::Skip},
    WordEntry{"headerf", Word::Skip},
    WordEntry{"headerl", Word::Skip},
    WordEntry{"headerr", Word::Skip},
    WordEntry{"i", Word::Italic},
    WordEntry{"info", Word::Skip},
    WordEntry{"keywords", Word::Skip},
    WordEntry{"latentstyles", Word::Skip},
    WordEntry{"ldblquote", Word::Character, u'\u201C'},
    WordEntry{"line", Word::Character, u'\u2028'},
    WordEntry{"listoverridetable", Word::Skip},
    WordEntry{"listtable", Word::Skip},
    WordEntry{"listtext", Word::Skip},
    WordEntry{"lquote", Word::Character, u'\u2018'},
    WordEntry{"ltrmark", Word::Character, u'\u200E'},
    WordEntry{"nonshppict", Word::Skip},
    WordEntry{"object", Word::Skip},
    WordEntry{"operator", Word::Skip},
    WordEntry{"par", Word::Paragraph},
    WordEntry{"pict", Word::Skip},
    WordEntry{"plain", Word::Plain},
    WordEntry{"pn", Word::Skip},
    WordEntry{"pntext", Word::Skip},
    WordEntry{"qmspace", Word::Character, u'\u2005'},
    WordEntry{"rdblquote", Word::Character, u'\u201D'},
    WordEntry{"red", Word::Red},
    WordEntry{"revtbl", Word::Skip},
    WordEntry{"rquote", Word::Character, u'\u2019'},
    WordEntry{"rsidtbl", Word::Skip},
    WordEntry{"rtlmark", Word::Character, u'\u200F'},
    WordEntry{"shp", Word::Skip},
    WordEntry{"stylesheet", Word::Skip},
    WordEntry{"subject", Word::Skip},
    WordEntry{"tab", Word::Character, u'\t'},
    WordEntry{"template", Word::Skip},
    WordEntry{"themedata", Word::Skip},
    WordEntry{"title", Word::Skip},
    WordEntry{"u", Word::Unicode},
    WordEntry{"uc", Word::UnicodeSkip},
    WordEntry{"ul", Word::Underline},
    WordEntry{"uld", Word::Underline},
    WordEntry{"uldash", Word::Underline},
    WordEntry{"uldashd", Word::Underline},
    WordEntry{"uldashdd", Word::Underline},
    WordEntry{"uldb", Word::Underline},
    WordEntry{"ulhwave", Word::Underline},
    WordEntry{"ulldash", Word::Underline},
    WordEntry{"ulnone", Word::UnderlineNone},
    WordEntry{"ulth", Word::Underline},
    WordEntry{"ulw", Word::Underline},
    WordEntry{"ulwave", Word::Underline},
    WordEntry{"userprops", Word::Skip},
    WordEntry{"xmlnstbl", Word::Skip},
    WordEntry{"zwj", Word::Character, u'\u200D'},
    WordEntry{"zwnj", Word::Character, u'\u200C'},
};
// The order is checked at compile time, so an entry added out of order fails the build instead of
// making findWord miss words.
static_assert(std::is_sorted(kWords.begin(), kWords.end(),
                             [](const WordEntry& a, const WordEntry& b) { return a.name < b.name; }));

const WordEntry* findWord(QByteArrayView name) {
    const std::string_view key(name.data(), static_cast<std::size_t>(name.size()));
    // This is an exact, case-sensitive match. lower_bound finds the first name not less than the
    // key, and the equality test rejects a mere neighbour; "fo", for example, lands on fonttbl and
    // yields nullptr.
    const auto it =
        std::lower_bound(kWords.begin(), kWords.end(), key,
                         [](const WordEntry& entry, std::string_view k) { return entry.name < k; });
    return it != kWords.end() && it->name == key ? &*it : nullptr;
}

// A toggle such as \b is on without a parameter or with one other than 0.
bool isOn(const Token& token) {
    return !token.hasParam || token.param != 0;
}

std::uint32_t colorComponent(const Token& token) {
    // Components outside 0..255 are clamped: \red300 gives 255, and \red-5 gives 0. A word without
    // a parameter carries param 0 and so gives 0.
    return static_cast<std::uint32_t>(std::clamp(token.param, 0, 255));
}

} // namespace

RichText RichTextParser::parse(QByteArrayView rtf) {
    return RichTextParser(rtf).run();
}

RichText RichTextParser::run() {
    while (!done_) {
        const Token token = lexer_.next();
        if (token.kind == Kind::End)
            break;
        if (token.kind == Kind::GroupOpen) {
            openGroup();
            continue;
        }
        if (token.kind == Kind::GroupClose) {
            closeGroup();
            continue;
        }
        // Braces are handled before this test, so a skipped destination still pairs its nested
        // braces and ends when its own group closes.
        if (group_.destination == Destination::Skip)
            continue;
        // The fallback of a \uN: a run of text gives up its first bytes, anything else counts as one.
        if (skip_ > 0 && token.kind == Kind::Text) {
            const qsizetype n = qMin<qsizetype>(skip_, token.text.size());
            skip_ -= static_cast<std::int32_t>(n);
            text(token.text.sliced(n));
            continue;
        }
        // Any other token, such as a control word or a \'hh byte, uses up one whole fallback
        // character.
        if (skip_ > 0) {
            --skip_;
            continue;
        }
        switch (token.kind) {
        case Kind::Word:
            controlWord(token);
            break;
        case Kind::Symbol:
            controlSymbol(token.symbol);
            break;
        case Kind::Text:
            text(token.text);
            break;
        case Kind::HexByte:
            hexByte(token.byte);
            break;
        default:
            break;
        }
    }
    return out_.take();
}

void RichTextParser::openGroup() {
    // Fallback characters never reach across a brace: both openGroup and closeGroup cancel a
    // pending skip.
    skip_ = 0;
    // Past kMaxDepth only a counter grows, and group_ keeps applying to the deeper groups.
    // closeGroup unwinds that counter before it touches the stack.
    if (stack_.size() >= kMaxDepth) {
        ++overflow_;
        return;
    }
    stack_.push_back(group_);
}

void RichTextParser::closeGroup() {
    skip_ = 0;
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (stack_.empty())
        return; // a stray brace before the document
    // The destination is read before group_ is restored, because after the pop group_ holds the
    // parent's state.
    const Destination leaving = group_.destination;
    group_ = stack_.back();
    stack_.pop_back();
    // Any restored attribute may differ from the current one, so the cached format is rebuilt on
    // its next use.
    formatStale_ = true;
    if (leaving == Destination::FontTable)
        fonts_.endGroup(documentCodePage());
    // If the colour table's last entry has components but no closing ';', that entry is still
    // added when the table group closes.
    if (leaving == Destination::ColorTable && group_.destination != Destination::ColorTable && colorSet_)
        commitColor();
    // Whatever follows the document's closing brace is not part of it.
    if (stack_.empty())
        done_ = true;
}

void RichTextParser::controlWord(const Token& token) {
    const WordEntry* entry = findWord(token.word);
    if (!entry)
        return;
    const Destination destination = group_.destination;
    // These words act in any destination that reaches here; the words after this switch depend on
    // the destination.
    switch (entry->word) {
    case Word::Skip:
        group_.destination = Destination::Skip;
        return;
    case Word::FontTable:
        group_.destination = Destination::FontTable;
        return;
    case Word::ColorTable:
        group_.destination = Destination::ColorTable;
        return;
    case Word::AnsiCodePage:
        // A missing or non-positive \ansicpg is stored as is, and documentCodePage() then falls
        // back to 1252.
        documentCodePage_ = token.param;
        return;
    case Word::DefaultFont:
        defaultFont_ = token.param;
        formatStale_ = true;
        return;
    case Word::UnicodeSkip:
        group_.unicodeSkip = std::max(token.param, 0);
        return;
    case Word::Unicode:
        if (token.hasParam) {
            const std::int32_t value = token.param < 0 ? token.param + 0x10000 : token.param;
            if (value >= 0 && value <= 0xFFFF)
                unit(static_cast<char16_t>(value));
            skip_ = group_.unicodeSkip;
        }
        return;
    default:
        break;
    }

    // In the font table only the font number, charset and code page words matter; formatting and
    // character words there are dropped.
    if (destination == Destination::FontTable) {
        if (entry->word == Word::Font)
            fonts_.begin(token.param, documentCodePage());
        else if (entry->word == Word::Charset)
            fonts_.setCharset(token.param);
        else if (entry->word == Word::CodePage)
            fonts_.setCodePage(token.param);
        return;
    }
    // A component word marks the pending entry as set even when its value is 0, so \red0; is black
    // rather than the automatic colour.
    if (destination == Destination::ColorTable) {
        if (entry->word == Word::Red)
            red_ = colorComponent(token);
        else if (entry->word == Word::Green)
            green_ = colorComponent(token);
        else if (entry->word == Word::Blue)
            blue_ = colorComponent(token);
        else
            return;
        colorSet_ = true;
        return;
    }

    switch (entry->word) {
    case Word::Plain:
        group_.font = -1;
        group_.halfPoints = 24;
        group_.color = 0;
        group_.bold = group_.italic = group_.underline = false;
        break;
    case Word::Bold:
        group_.bold = isOn(token);
        break;
    case Word::Italic:
        group_.italic = isOn(token);
        break;
    case Word::Underline:
        group_.underline = isOn(token);
        break;
    case Word::UnderlineNone:
        group_.underline = false;
        break;
    case Word::FontSize:
        // Half-points; a size of zero or less is no size, and the largest keeps twips in range.
        if (!token.hasParam)
            group_.halfPoints = 24;
        else if (token.param > 0)
            group_.halfPoints = std::min(token.param, 32767);
        break;
    case Word::Color:
        // The index is not checked here; format() treats an index outside the colour table as the
        // automatic colour.
        group_.color = token.param;
        break;
    case Word::Font:
        group_.font = token.param;
        break;
    case Word::Paragraph:
        paragraph();
        return;
    case Word::Character:
        unit(entry->character);
        return;
    default:
        return;
    }
    // Only the formatting words above reach this line; paragraph, character and unlisted words
    // have already returned.
    formatStale_ = true;
}

void RichTextParser::controlSymbol(char symbol) {
    switch (symbol) {
    // \* turns the rest of the group into a skipped destination, even when the word that follows
    // is one this parser knows.
    case '*':
        group_.destination = Destination::Skip;
        break;
    case '~':
        unit(u'\u00A0');
        break;
    case '-':
        unit(u'\u00AD');
        break;
    case '_':
        unit(u'\u2011');
        break;
    // '\n' is what the lexer produces for a backslash before a line end.
    case '\n':
        paragraph();
        break;
    default:
        break;
    }
}

void RichTextParser::text(QByteArrayView bytes) {
    switch (group_.destination) {
    case Destination::Text:
        // The builder gets the bytes together with the code page that textCodePage() picks for the
        // current font.
        out_.appendBytes(bytes, textCodePage(), format());
        break;
    case Destination::FontTable:
        fonts_.addText(bytes, documentCodePage());
        break;
    case Destination::ColorTable:
        // Only ';' matters in the colour table, and each one closes an entry. The usual leading "
        // ;" therefore yields an entry 0 with no components, which is the automatic colour.
        for (qsizetype n = bytes.count(';'); n > 0; --n)
            commitColor();
        break;
    case Destination::Skip:
        break;
    }
}

void RichTextParser::hexByte(std::uint8_t byte) {
    // In the colour table and in skipped destinations the byte is dropped.
    const char c = static_cast<char>(byte);
    if (group_.destination == Destination::Text)
        out_.appendBytes(QByteArrayView(&c, 1), textCodePage(), format());
    else if (group_.destination == Destination::FontTable)
        fonts_.addByte(c);
}

void RichTextParser::unit(char16_t unit) {
    if (group_.destination == Destination::Text)
        out_.appendUnit(unit, format());
    else if (group_.destination == Destination::FontTable)
        fonts_.addUnit(unit, documentCodePage());
}

// Paragraph ends count only in body text; anywhere else they are dropped.
void RichTextParser::paragraph() {
    if (group_.destination == Destination::Text)
        out_.endParagraph(format());
}

// An entry without any component is the automatic colour.
void RichTextParser::commitColor() {
    // \red255\green128\blue0 packs to 0x0080FF: red goes in the low byte and blue in the third
    // byte.
    colors_.push_back(colorSet_ ? std::optional(red_ | green_ << 8 | blue_ << 16) : std::nullopt);
    red_ = green_ = blue_ = 0;
    colorSet_ = false;
}

// Falls back from the requested number to the \deff font and then to the table's first font,
// giving null when all three give nothing.
const RichTextFontTable::Font* RichTextParser::font(std::int32_t number) const {
    if (const RichTextFontTable::Font* found = fonts_.find(number))
        return found;
    if (const RichTextFontTable::Font* found = fonts_.find(defaultFont_))
        return found;
    return fonts_.first();
}

int RichTextParser::textCodePage() const {
    const RichTextFontTable::Font* current = font(group_.font);
    // A font with a code page of 0 or less uses the document's code page, which is 1252 when
    // \ansicpg gave none.
    return current && current->codePage > 0 ? current->codePage : documentCodePage();
}

const CharFormat& RichTextParser::format() {
    if (!formatStale_)
        return format_;
    const RichTextFontTable::Font* current = font(group_.font);
    format_.faceName = current ? current->face : QString();
    // The default of 24 half-points gives 240 twips, which is 12 points. The 32767 cap on \fs
    // keeps this product inside int32.
    format_.heightTwips = group_.halfPoints * 10;
    format_.bold = group_.bold;
    format_.italic = group_.italic;
    format_.underline = group_.underline;
    // Colour 0, a negative or past-the-end index, or an entry with no components all give the
    // automatic colour.
    const bool known = group_.color > 0 && static_cast<std::size_t>(group_.color) < colors_.size() &&
                       colors_[static_cast<std::size_t>(group_.color)].has_value();
    format_.color = known ? *colors_[static_cast<std::size_t>(group_.color)] : 0;
    format_.autoColor = !known;
    formatStale_ = false;
    return format_;
}
