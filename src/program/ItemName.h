#pragma once

#include <QString>

// What a name typed for a program item becomes before it is stored. Any text is a name, but the
// program file is XML, which cannot hold control characters, and a tree label is one line.
class ItemName {
public:
    // Line breaks and tabs become spaces, other control characters are dropped and white space at
    // either end is trimmed. Empty when nothing is left: such a name is refused.
    static QString tidy(const QString& typed);
};
