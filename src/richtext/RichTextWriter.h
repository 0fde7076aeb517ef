#pragma once

#include "richtext/RichText.h"

#include <QByteArray>
#include <QString>

// Writes a document as RTF that RichTextReader reads back as the same characters and formats:
// face, size, colour, bold, italic and underline per character. Sizes are kept to the
// half-point, the unit of RTF, between 0.5 and 16383.5 points.
class RichTextWriter {
public:
    // Plain ASCII throughout: other characters are written as \uN? and every paragraph ends
    // with \par, the last one included, as a rich-edit control writes it.
    static QByteArray toRtf(const RichText& text);
    // Writes the file through a temporary file and a rename, so a failure leaves the old file
    // whole; false on failure with the reason in `reason` when given.
    static bool save(const RichText& text, const QString& path, QString* reason = nullptr);
};
