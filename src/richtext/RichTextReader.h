#pragma once

#include "richtext/RichText.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// Holds the document of one rich-text file: its characters and the format of each. Reads what
// our own writer and the usual editors write (rich-edit controls and WordPad, LibreOffice,
// TextEdit). A malformed file yields what could be read.
class RichTextReader {
public:
    // Only so much of a file is read; a text item's file is a few kilobytes.
    static constexpr qsizetype kMaxFileSize = 16 << 20;

    // Empties the document, then reads the file; false when it cannot be opened (the document
    // is then empty).
    bool load(const QString& path);
    // Reads the file in place of the document; false when it cannot be opened, and the
    // previous document stays.
    bool loadOrKeep(const QString& path);
    // Reads RTF bytes in place of the document.
    void loadBytes(QByteArrayView rtf);
    void clear() { document_ = RichText(); }

    const RichText& document() const { return document_; }

    // The document that RTF bytes hold.
    static RichText read(QByteArrayView rtf);
    // The document of the whole file; nothing when it cannot be opened or read, or is larger
    // than kMaxFileSize, with the reason in `why`.
    static std::optional<RichText> readFile(const QString& path, QString* why);

private:
    RichText document_;
};
