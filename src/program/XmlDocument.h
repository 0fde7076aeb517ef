#pragma once

#include "program/XmlEncoding.h"
#include "program/XmlIndex.h"
#include "program/XmlLog.h"

#include <QByteArray>
#include <QString>

// A small XML document edited in place: the text written on save is exactly the text built.
// Building writes each element followed by CR LF, without indentation, an element without
// value as "<name/>", attributes as name="value" in the order first set.
//
// Three positions walk the tree: the main element, its current child and the main element's
// parent. A file that cannot be parsed cleanly keeps the elements that could be parsed.
class XmlDocument {
public:
    // Files larger than this are not ours (program and screen files are a few kilobytes);
    // refusing them keeps the memory of a load bounded.
    static constexpr qsizetype kMaxFileSize = 16 * 1024 * 1024;

    // Replaces the document with `text` and parses it; all positions are cleared.
    void setText(const QString& text);
    // Adds an empty element at the top level, after the main element's top-level element or,
    // with no main element, at the end; it becomes the main element. False for an invalid name.
    bool appendRoot(const QString& name);
    // Adds an element with `value` as escaped text (none when empty) after the child position,
    // or as the main element's last child; it becomes the child position. False without a
    // main element or for an invalid name.
    bool appendChild(const QString& name, const QString& value = QString());
    // Sets an attribute of the child element: replaced in place when present, else appended at
    // the end of the start tag. False without a child position or for an invalid name.
    bool setChildAttribute(const QString& name, const QString& value);
    // The child becomes the main element and the main element its parent. False, and nothing
    // moves, without a child.
    bool enterChild();
    // The parent becomes the main element and the former main element the child position.
    // False, and nothing moves, at the top level.
    bool leaveElement();
    // Finds the next child called `name` after the child position; with no main element the
    // first top-level element (the root, whatever its name) becomes the main element first.
    bool findNextChild(const QString& name);
    // Attribute of the main element, references decoded; empty when absent.
    QString attribute(const QString& name) const;
    // Text of the child element, references decoded and character data sections taken as
    // written; empty without a child position.
    QString childText() const;

    // Reads and decodes a file and replaces the document with it. False, leaving the document
    // empty, when the file cannot be opened or read or is larger than kMaxFileSize.
    bool loadFile(const QString& path);
    // As loadFile, for bytes already read.
    void loadBytes(QByteArrayView bytes);
    // Writes through a temporary file and a rename, so a failure leaves the old file intact.
    bool saveFile(const QString& path);
    // The bytes saveFile writes: the byte-order mark of the loaded file and its encoding, or the
    // encoding the document declares (UTF-8 when it declares none) without a mark.
    QByteArray toBytes() const;

    const QString& text() const { return text_; }
    XmlEncoding::Bom bom() const { return bom_; }
    // What happened in the last load, save or setText; nothing acts on it.
    const XmlLog& resultLog() const { return log_; }

private:
    QStringView nameOf(std::int32_t element) const;
    bool isEmptyForm(std::int32_t element) const;
    // Replaces `removed` units at `pos` and updates the index; false when the text would grow
    // past what the index can address.
    bool edit(qsizetype pos, qsizetype removed, const QString& inserted, std::int32_t container);
    // Where an element goes after `element`: past it and the line end that follows it.
    qsizetype positionAfter(std::int32_t element) const;
    // Inserts a new child of `parent` at `pos`, after `previous` (0: as first child).
    bool insertChildAt(qsizetype pos, std::int32_t parent, std::int32_t previous, const QString& name,
                       const QString& value);
    void clearPositions();

    QString text_;
    XmlIndex index_;
    std::int32_t parent_ = 0;
    std::int32_t main_ = 0;
    std::int32_t child_ = 0;
    XmlEncoding::Bom bom_ = XmlEncoding::Bom::None;
    XmlLog log_;
};
