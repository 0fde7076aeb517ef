#include "richtext/RichTextDocument.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kParagraphMark = u'\r';

} // namespace

QTextCharFormat RichTextDocument::toCharFormat(const CharFormat& format) {
    QTextCharFormat out;
    out.setFontFamilies(QStringList{format.faceName});
    // The default 240 twips gives 12 points.
    out.setFontPointSize(format.heightTwips / 20.0);
    out.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(format.italic);
    out.setFontUnderline(format.underline);
    // The automatic colour is no foreground, so the editor draws it in its own text colour.
    if (!format.autoColor)
        out.setForeground(QColor(static_cast<int>(format.color & 0xFF),
                                 static_cast<int>(format.color >> 8 & 0xFF),
                                 static_cast<int>(format.color >> 16 & 0xFF)));
    return out;
}

CharFormat RichTextDocument::fromCharFormat(const QTextCharFormat& format, const QFont& defaultFont) {
    // Attributes the format leaves unset come from the default font, so every field below has a
    // value.
    const QFont font = format.font().resolve(defaultFont);
    CharFormat out;
    const QStringList families = font.families();
    out.faceName = families.isEmpty() ? font.family() : families.first();
    // As large as a rich-text file can ask for (\fs32767), so a huge size cannot overflow.
    constexpr double kMaxTwips = 32767 * 10;
    // Point size wins over pixel size: 12.5 points gives 250 twips, 16 pixels gives 240; with
    // neither, the default 240 stays.
    if (font.pointSizeF() > 0)
        out.heightTwips = static_cast<std::int32_t>(std::lround(std::min(font.pointSizeF() * 20, kMaxTwips)));
    else if (font.pixelSize() > 0)
        out.heightTwips = static_cast<std::int32_t>(std::min(font.pixelSize() * 15.0, kMaxTwips)); // 96 dpi
    out.bold = font.weight() >= QFont::DemiBold;
    out.italic = font.italic();
    out.underline = font.underline();
    // Zero for the automatic colour, so two automatic formats compare equal.
    out.color = 0;
    out.autoColor = format.foreground().style() == Qt::NoBrush;
    if (!out.autoColor) {
        const QColor color = format.foreground().color().toRgb();
        out.color = static_cast<std::uint32_t>(color.red()) | static_cast<std::uint32_t>(color.green()) << 8 |
                    static_cast<std::uint32_t>(color.blue()) << 16;
    }
    return out;
}

void RichTextDocument::toDocument(const RichText& text, QTextDocument& document) {
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Only characters that have both a unit and a format are written; the surplus of either is
    // ignored.
    const qsizetype count = qMin(text.text.size(), static_cast<qsizetype>(text.formats.size()));
    qsizetype i = 0;
    bool first = true;
    while (i < count) {
        const CharFormat& format = text.formats[static_cast<std::size_t>(i)];
        if (text.text.at(i) == kParagraphMark) {
            cursor.insertBlock(QTextBlockFormat(), toCharFormat(format));
            ++i;
            // A leading mark clears `first`, so the first block's character format is then left
            // unset.
            first = false;
            continue;
        }
        // A run of characters of one format goes in at once.
        qsizetype end = i + 1;
        // In "ab\rc" with one format, "ab" goes in at once, the mark makes a block, then "c".
        while (end < count && text.text.at(end) != kParagraphMark &&
               text.formats[static_cast<std::size_t>(end)] == format)
            ++end;
        const QTextCharFormat qtFormat = toCharFormat(format);
        if (first) {
            // The empty first block takes the format the editor types with at its start.
            cursor.setBlockCharFormat(qtFormat);
            first = false;
        }
        cursor.insertText(text.text.sliced(i, end - i), qtFormat);
        i = end;
    }
    cursor.endEditBlock();
}

RichText RichTextDocument::fromDocument(const QTextDocument& document) {
    RichText out;
    const QFont defaultFont = document.defaultFont();
    // Marks are written only between blocks, so the last block adds none, as the builder drops a
    // trailing mark.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            // The block's own character format is that of the mark ending the block before it.
            out.text.append(QChar(kParagraphMark));
            out.formats.push_back(fromCharFormat(block.charFormat(), defaultFont));
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QString units = fragment.text();
            out.text.append(units);
            out.formats.insert(out.formats.end(), static_cast<std::size_t>(units.size()),
                               fromCharFormat(fragment.charFormat(), defaultFont));
        }
    }
    return out;
}

void RichTextDocument::insert(const RichText& text, QTextCursor& cursor) {
    cursor.beginEditBlock();
    // Removing the selection in the same edit block makes replacing and inserting one undo step.
    cursor.removeSelectedText();
    const qsizetype count = qMin(text.text.size(), static_cast<qsizetype>(text.formats.size()));
    qsizetype i = 0;
    while (i < count) {
        const CharFormat& format = text.formats[static_cast<std::size_t>(i)];
        if (text.text.at(i) == kParagraphMark) {
            cursor.insertBlock(cursor.blockFormat(), toCharFormat(format));
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < count && text.text.at(end) != kParagraphMark &&
               text.formats[static_cast<std::size_t>(end)] == format)
            ++end;
        cursor.insertText(text.text.sliced(i, end - i), toCharFormat(format));
        i = end;
    }
    cursor.endEditBlock();
}

std::vector<CharFormat> RichTextDocument::formatsBetween(const QTextDocument& document, int from, int to) {
    std::vector<CharFormat> out;
    const QFont defaultFont = document.defaultFont();
    // Starts at the block holding `from` and stops at the first block starting at or after `to`.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The range is half-open: a fragment ending exactly at `from` or starting at `to` is
            // left out.
            if (!fragment.isValid() || fragment.position() >= to ||
                fragment.position() + fragment.length() <= from)
                continue;
            CharFormat format = fromCharFormat(fragment.charFormat(), defaultFont);
            // Equal neighbours merge even across blocks, so bold text over two paragraphs gives
            // one entry.
            if (out.empty() || !(out.back() == format))
                out.push_back(std::move(format));
        }
    }
    return out;
}
