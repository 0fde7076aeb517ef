#include "text/StyledText.h"

#include "text/FontCache.h"

#include <algorithm>

StyledText::StyledText(const RichText& text, FontCache& fonts, TextLayout layout, std::int64_t limit,
                       std::uint32_t autoColor) {
    const QString& units = text.text;
    // Room for every character of an ordinary text; a long one that stops early takes no more.
    characters_.reserve(static_cast<std::size_t>(std::min<qsizetype>(units.size(), 1 << 16)));
    for (qsizetype i = 0; i < units.size() && layout.end() <= limit; ++i) {
        const CharFormat format = formatAt(text, i);
        char32_t code = units[i].unicode();
        if (units[i].isHighSurrogate() && i + 1 < units.size() && units[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(units[i], units[i + 1]);
            ++i;
        }
        const Font font = fonts.makeFont(format);
        const ShapedText& shaped = font.character(shownCode(code));
        characters_.push_back({font, &shaped, pixelOf(format, autoColor), layout.place(shaped.advance)});
    }
    end_ = layout.end();
}

std::vector<std::int64_t> StyledText::advances() const {
    std::vector<std::int64_t> out;
    out.reserve(characters_.size());
    for (const Character& character : characters_)
        out.push_back(character.shaped->advance);
    return out;
}

CharFormat StyledText::formatAt(const RichText& text, qsizetype i) {
    if (i >= 0 && static_cast<std::size_t>(i) < text.formats.size())
        return text.formats[static_cast<std::size_t>(i)];
    return CharFormat{};
}

QRgb StyledText::pixelOf(std::uint32_t color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QRgb StyledText::pixelOf(const CharFormat& format, std::uint32_t autoColor) {
    return pixelOf(format.autoColor ? autoColor : format.color);
}

char32_t StyledText::shownCode(char32_t code) {
    switch (code) {
    case U'\r':
    case U'\n':
    case U'\t':
    case U'\u2028':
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
