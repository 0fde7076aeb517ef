#pragma once

#include <QString>
#include <QStringView>

// Escaping written into XML text and the decoding of entity and character references read back.
class XmlEntities {
public:
    // Element text: '<', '&' and '>' escaped; quotes stay as they are.
    static QString escapeText(QStringView text);
    // Attribute values: the same three plus both quotes.
    static QString escapeAttribute(QStringView value);

    // Replaces the five XML entities, the named references of HTML (names matched without
    // regard to case, the exact spelling first) and decimal or hexadecimal character references.
    // A reference that is unknown, stands for 0 or for no character, or whose name before ';'
    // is longer than nine characters is left as written.
    static QString decode(QStringView text);
};
