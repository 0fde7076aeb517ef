/*
 * Accumulates characters and formats into one RichText while holding back two kinds of pending
 * input: bytes not yet decoded, all in one code page and format, and a paragraph mark waiting for
 * something to follow it. Each append flushes the mark first, then any bytes that cannot join, so
 * characters keep document order. All output is capped at kMaxCharacters code units.
 */
#include "richtext/RichTextBuilder.h"

#include "base/AnsiCodePage.h"

#include <algorithm>

namespace {

constexpr char16_t kParagraphMark = u'\r';

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

void RichTextBuilder::appendBytes(QByteArrayView bytes, int codePage, const CharFormat& format) {
    if (bytes.isEmpty())
        return;
    flushParagraph();
    // A change of code page or format decodes the held bytes first, so each decode has one code
    // page and one format.
    if (!bytes_.isEmpty() && (codePage != bytesCodePage_ || !(format == bytesFormat_)))
        flushBytes();
    if (bytes_.isEmpty()) {
        bytesCodePage_ = codePage;
        bytesFormat_ = format;
    }
    // Every code page here gives at least one code unit per two bytes.
    const qsizetype room = 2 * (kMaxCharacters - text_.text.size()) - bytes_.size();
    bytes_.append(bytes.first(std::clamp<qsizetype>(room, 0, bytes.size())));
}

void RichTextBuilder::appendUnit(char16_t unit, const CharFormat& format) {
    flushParagraph();
    flushBytes();
    append(QString(QChar(unit)), format);
}

void RichTextBuilder::endParagraph(const CharFormat& format) {
    flushParagraph();
    flushBytes();
    paragraph_ = format;
}

RichText RichTextBuilder::take() {
    flushBytes();
    // The pending mark is dropped, not flushed, so a trailing paragraph mark never reaches the
    // result.
    paragraph_.reset();
    RichText done = std::move(text_);
    text_ = RichText();
    return done;
}

void RichTextBuilder::flushBytes() {
    if (bytes_.isEmpty())
        return;
    // The code pages we meet all keep ASCII as it is; most text needs no converter.
    const QString units =
        isAscii(bytes_) ? QString::fromLatin1(bytes_) : AnsiCodePage::toUnicode(bytes_, bytesCodePage_);
    bytes_.clear();
    append(units, bytesFormat_);
}

void RichTextBuilder::flushParagraph() {
    if (!paragraph_)
        return;
    const CharFormat format = std::move(*paragraph_);
    paragraph_.reset();
    append(QString(QChar(kParagraphMark)), format);
}

void RichTextBuilder::append(const QString& units, const CharFormat& format) {
    // Units past the remaining room are cut; once full, further input adds nothing.
    const qsizetype count = qMin(units.size(), kMaxCharacters - text_.text.size());
    if (count <= 0)
        return;
    text_.text.append(QStringView(units).first(count));
    text_.formats.insert(text_.formats.end(), static_cast<std::size_t>(count), format);
}
