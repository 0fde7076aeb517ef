#pragma once

#include "program/XmlLog.h"

#include <QByteArray>
#include <QString>

// The byte form of an XML file: which encoding its bytes are in, and back.
class XmlEncoding {
public:
    enum class Bom { None, Utf8, Utf16Le, Utf16Be };

    struct Decoded {
        QString text;
        Bom bom = Bom::None;
    };

    // File bytes to text. A byte-order mark decides; else the encoding declared near the start;
    // else UTF-8 when the first byte is '<' or the whole content is valid UTF-8; else the
    // system's ANSI code page. Bytes that are invalid in the encoding become U+FFFD.
    static Decoded decode(QByteArrayView bytes, XmlLog& log);
    // Text to file bytes: with the mark and encoding `bom` names, or without a mark in the
    // encoding the text declares (UTF-8 when it declares none or one we cannot write).
    static QByteArray encode(QStringView text, Bom bom, XmlLog& log);

    // The "encoding" of an XML declaration, or else the "charset" of an HTML meta element, in
    // `head`; empty when there is none.
    static QString declaredEncoding(QStringView head);
    static bool isUtf8(QByteArrayView bytes);
};
