#pragma once

#include "richtext/RichText.h"

#include <QFont>
#include <QTextCharFormat>

#include <vector>

class QTextCursor;
class QTextDocument;

// Between a document of rich text and the QTextDocument of the editor that shows it.
// Paragraph marks are block ends; a line feed, a paragraph separator or any other character
// the editor takes for a block end comes back as a paragraph mark.
class RichTextDocument {
public:
    // Replaces the document's content: one block per paragraph, every character formatted.
    static void toDocument(const RichText& text, QTextDocument& document);
    // The document's characters and formats; what a format leaves unset comes from the
    // document's default font.
    static RichText fromDocument(const QTextDocument& document);
    // Puts `text` in place of the cursor's selection, paragraph marks as new blocks of the
    // cursor's block format; the cursor ends after it.
    static void insert(const RichText& text, QTextCursor& cursor);
    // The formats of the characters from `from` to `to` (document positions), one per run of a
    // format; paragraph marks are no characters here.
    static std::vector<CharFormat> formatsBetween(const QTextDocument& document, int from, int to);

    // Face, point size (twips / 20), weight, slant, underline and foreground colour; the
    // automatic colour has no foreground.
    static QTextCharFormat toCharFormat(const CharFormat& format);
    // A character without a foreground has the automatic colour.
    static CharFormat fromCharFormat(const QTextCharFormat& format, const QFont& defaultFont);
};
