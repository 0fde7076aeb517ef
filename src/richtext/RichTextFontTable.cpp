#include "richtext/RichTextFontTable.h"

#include "base/AnsiCodePage.h"

namespace {

// A face name holds at most 31 characters, as on Windows.
constexpr qsizetype kMaxFaceLength = 31;
// Enough bytes for 31 characters in any code page; the rest of a longer name is cut anyway.
constexpr qsizetype kMaxNameBytes = 4 * kMaxFaceLength;

} // namespace

// A charset not listed gives 0, so the entry falls back to the document's code page.
int RichTextFontTable::codePageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

void RichTextFontTable::begin(int number, int documentCodePage) {
    if (open_)
        commit(documentCodePage);
    open_ = true;
    number_ = number;
    entry_ = Font();
    nameBytes_.clear();
}

void RichTextFontTable::setCharset(int charset) {
    // A \cpg value wins over a charset whichever comes first, since setCodePage always overwrites.
    if (open_ && entry_.codePage == 0)
        entry_.codePage = codePageOfCharset(charset);
}

void RichTextFontTable::setCodePage(int codePage) {
    if (open_ && codePage > 0)
        entry_.codePage = codePage;
}

void RichTextFontTable::addText(QByteArrayView text, int documentCodePage) {
    while (!text.isEmpty() && open_) {
        // After a ';' the entry is closed and the loop stops, so the rest of the chunk is ignored
        // until the next begin.
        const qsizetype end = text.indexOf(';');
        const QByteArrayView part = end < 0 ? text : text.first(end);
        nameBytes_.append(
            part.first(qMin(part.size(), qMax<qsizetype>(0, kMaxNameBytes - nameBytes_.size()))));
        if (end < 0)
            return;
        commit(documentCodePage);
        text = text.sliced(end + 1);
    }
}

void RichTextFontTable::addByte(char byte) {
    if (open_ && nameBytes_.size() < kMaxNameBytes)
        nameBytes_.append(byte);
}

void RichTextFontTable::addUnit(char16_t unit, int documentCodePage) {
    if (!open_)
        return;
    flushName(documentCodePage);
    // One unit past the limit is kept so that commit cuts the face back to 31.
    if (entry_.face.size() < kMaxFaceLength + 1)
        entry_.face.append(QChar(unit));
}

void RichTextFontTable::endGroup(int documentCodePage) {
    if (open_)
        commit(documentCodePage);
}

const RichTextFontTable::Font* RichTextFontTable::find(int number) const {
    const auto it = byNumber_.constFind(number);
    // The pointer is valid only until the next new font is appended to fonts_.
    return it == byNumber_.cend() ? nullptr : &fonts_[*it];
}

void RichTextFontTable::flushName(int documentCodePage) {
    if (nameBytes_.isEmpty())
        return;
    const int codePage = entry_.codePage > 0 ? entry_.codePage : documentCodePage;
    entry_.face.append(AnsiCodePage::toUnicode(nameBytes_, codePage > 0 ? codePage : 1252));
    nameBytes_.clear();
}

void RichTextFontTable::commit(int documentCodePage) {
    flushName(documentCodePage);
    open_ = false;
    Font font = std::move(entry_);
    entry_ = Font();
    // If unit 31 is a high surrogate, only 30 are kept so that a pair is not split.
    if (font.face.size() > kMaxFaceLength)
        font.face.truncate(font.face.at(kMaxFaceLength - 1).isHighSurrogate() ? kMaxFaceLength - 1
                                                                              : kMaxFaceLength);
    // A number defined twice keeps its first position but takes the later font.
    if (const auto it = byNumber_.constFind(number_); it != byNumber_.cend()) {
        fonts_[*it] = std::move(font);
        return;
    }
    byNumber_.insert(number_, fonts_.size());
    fonts_.push_back(std::move(font));
}
