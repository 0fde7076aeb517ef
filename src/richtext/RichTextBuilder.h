#pragma once

#include "richtext/RichText.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Collects the characters of a document as the reader finds them. Bytes are kept until
// the format or code page changes, then decoded together, so a double-byte character whose
// two bytes arrive one at a time (\'c4\'e3) decodes as one.
class RichTextBuilder {
public:
    // A text item shows one line on a sign whose whole memory is about 2 MB, so no real
    // document comes near this; it bounds the memory a hostile file can make us use.
    static constexpr qsizetype kMaxCharacters = 1 << 20;

    void appendBytes(QByteArrayView bytes, int codePage, const CharFormat& format);
    void appendUnit(char16_t unit, const CharFormat& format);
    // A paragraph mark counts only once something follows it: the mark closing the last
    // paragraph is not a character, as in a rich-edit control.
    void endParagraph(const CharFormat& format);
    // The document so far; further input after this starts afresh.
    RichText take();

private:
    void flushBytes();
    void flushParagraph();
    void append(const QString& units, const CharFormat& format);

    RichText text_;
    QByteArray bytes_;
    int bytesCodePage_ = 0;
    CharFormat bytesFormat_;
    std::optional<CharFormat> paragraph_;
};
