/*
 * Turns RTF bytes into tokens, one per call of next(), keeping only a read position into the input
 * view, so the word and text views in each token point into the caller's bytes. next() looks at
 * the byte at that position and picks what to do. A brace becomes a group token, and a line end is
 * passed over. A backslash goes to controlWord or controlSymbol, depending on whether a letter
 * follows. Anything else becomes a text run up to the next special byte. An End token means the
 * input is used up.
 */
#include "richtext/RichTextLexer.h"

#include <limits>

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RichTextLexer::Token RichTextLexer::next() {
    while (pos_ < input_.size()) {
        const char c = input_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            return Token{.kind = Kind::GroupOpen};
        case '}':
            ++pos_;
            return Token{.kind = Kind::GroupClose};
        case '\r':
        case '\n':
            ++pos_;
            continue;
        case '\\': {
            ++pos_;
            // A backslash as the last byte of the input ends the stream with an End token.
            if (pos_ >= input_.size())
                return Token{};
            Token token = isLetter(input_[pos_]) ? controlWord() : controlSymbol();
            if (token.kind != Kind::End)
                return token;
            continue; // a malformed \' is dropped
        }
        default: {
            // A text run stops before braces, backslashes and line ends, so a line end inside
            // plain text splits it into two Text tokens.
            const qsizetype begin = pos_;
            while (pos_ < input_.size()) {
                const char b = input_[pos_];
                if (b == '{' || b == '}' || b == '\\' || b == '\r' || b == '\n')
                    break;
                ++pos_;
            }
            return Token{.kind = Kind::Text, .text = input_.sliced(begin, pos_ - begin)};
        }
        }
    }
    return Token{};
}

RichTextLexer::Token RichTextLexer::controlWord() {
    const qsizetype begin = pos_;
    while (pos_ < input_.size() && isLetter(input_[pos_]))
        ++pos_;
    Token token{.kind = Kind::Word, .word = input_.sliced(begin, pos_ - begin)};
    // parameter() moves pos_ past a number only when one follows: \fs24 gives word fs with param
    // 24, and \b gives no parameter.
    token.param = parameter(token.hasParam);
    // A space ends the word and belongs to it.
    if (pos_ < input_.size() && input_[pos_] == ' ')
        ++pos_;
    // The data of \binN is raw bytes, whatever the destination.
    if (token.word == "bin" && token.hasParam && token.param > 0)
        pos_ += qMin<qsizetype>(token.param, input_.size() - pos_);
    return token;
}

std::int32_t RichTextLexer::parameter(bool& present) {
    present = false;
    qsizetype at = pos_;
    const bool negative = at < input_.size() && input_[at] == '-';
    if (negative)
        ++at;
    // A lone '-' or no digit leaves pos_ where it was, so the '-' is read afterwards as ordinary
    // text.
    if (at >= input_.size() || !isDigit(input_[at]))
        return 0;
    // Digits accumulate in 64 bits, capped at 2147483648, so a long digit run cannot overflow. A
    // negative value of exactly -2147483648 stays exact, and a positive value is then cut to
    // 2147483647.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    while (at < input_.size() && isDigit(input_[at])) {
        value = qMin(value * 10 + (input_[at] - '0'), kLimit);
        ++at;
    }
    pos_ = at;
    present = true;
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(qMin(value, kLimit - 1));
}

RichTextLexer::Token RichTextLexer::controlSymbol() {
    const char c = input_[pos_++];
    switch (c) {
    case '\\':
    case '{':
    case '}':
        return Token{.kind = Kind::Text, .text = input_.sliced(pos_ - 1, 1)};
    case '\r':
    case '\n':
        // An escaped line end becomes the '\n' symbol whichever line-end byte it was, and the
        // parser treats that symbol as a paragraph end.
        return Token{.kind = Kind::Symbol, .symbol = '\n'};
    case '\'': {
        int value = 0;
        int digits = 0;
        // At most two hex digits are taken. \'e9x gives byte 0xE9 and leaves x as text, while \'e
        // followed by a non-hex byte gives 0x0E.
        while (digits < 2 && pos_ < input_.size()) {
            const int digit = hexValue(input_[pos_]);
            if (digit < 0)
                break;
            value = value * 16 + digit;
            ++digits;
            ++pos_;
        }
        if (digits == 0)
            return Token{};
        return Token{.kind = Kind::HexByte, .byte = static_cast<std::uint8_t>(value)};
    }
    default:
        return Token{.kind = Kind::Symbol, .symbol = c};
    }
}
