#pragma once

#include "richtext/RichText.h"

#include <QFont>
#include <QTextCharFormat>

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

    // Face, point size (twips / 20), weight, slant, underline and foreground colour; the
    // automatic colour has no foreground.
    static QTextCharFormat toCharFormat(const CharFormat& format);
    // A character without a foreground has the automatic colour.
    static CharFormat fromCharFormat(const QTextCharFormat& format, const QFont& defaultFont);
};
