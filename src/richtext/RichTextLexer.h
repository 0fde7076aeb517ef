#pragma once

#include <QByteArrayView>

#include <cstdint>

// Splits RTF bytes into groups, control words, control symbols and text. Line ends in the
// stream are dropped (they carry no meaning in RTF) and the data after \binN is passed over
// here, so binary bytes can never be taken for braces.
class RichTextLexer {
public:
    enum class Kind : std::uint8_t {
        End,
        GroupOpen,
        GroupClose,
        Word,    // \name or \nameN; `word`, `hasParam`, `param`
        Symbol,  // \ followed by one non-letter; `symbol` ('\n' for a backslash before a line end)
        Text,    // a run of literal bytes, escaped \\ \{ \} included one at a time; `text`
        HexByte, // \'hh; `byte`
    };
    struct Token {
        Kind kind = Kind::End;
        QByteArrayView word = {};
        QByteArrayView text = {};
        bool hasParam = false;
        std::int32_t param = 0; // saturated to the int32 range
        char symbol = 0;
        std::uint8_t byte = 0;
    };

    explicit RichTextLexer(QByteArrayView input) : input_(input) {}

    Token next();

private:
    Token controlWord();
    Token controlSymbol();
    std::int32_t parameter(bool& present);

    QByteArrayView input_;
    qsizetype pos_ = 0;
};
