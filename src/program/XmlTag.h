#pragma once

#include <QStringView>

#include <optional>

// Scanning of tags and names inside XML text; positions are in UTF-16 units.
class XmlTag {
public:
    struct Attribute {
        qsizetype valueStart = 0; // offset within the tag, after any opening quote
        qsizetype valueLength = 0;
        bool quoted = false;
        bool hasValue = false; // false for a bare name; valueStart is then where the name ends
    };

    // Length of the tag or attribute name that starts at `from` (0 when none does).
    static qsizetype nameLength(QStringView text, qsizetype from);
    // A name we may write: not empty, no spaces, quotes or markup characters.
    static bool isWritableName(QStringView name);
    // The '>' closing the tag that opens at `lt`, skipping quoted values; -1 when the tag is cut
    // off, that is when the text ends or another '<' comes first.
    static qsizetype closingBracket(QStringView text, qsizetype lt);
    // Attribute `name` of a whole start tag (from '<' to '>'), matched with case.
    static std::optional<Attribute> find(QStringView tag, QStringView name);
};
