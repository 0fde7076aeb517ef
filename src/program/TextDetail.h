#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class QDateTime;

// Details of a text item. The rich text itself lives in the data folder under fileName.
struct TextDetail {
    std::int32_t arabic = 0;  // right-to-left text, 0 or 1
    std::int32_t align = 0;   // position in "<<", "||", ">>"
    std::int32_t yOffset = 0; // position in -9..9, so 9 means no offset
    QString fileName;         // name without folder; may come unchecked from a program file
    // The text as edited and not yet stored, in the bytes its file will hold; null while the file
    // holds the text. The program's save writes it.
    QByteArray unstoredRtf;

    // The name a new text item's rich-text file gets at the given moment: two digits each for
    // year-2000, month, day, hour, minute, second and hundredths, then ".rtf".
    static QString fileNameAt(const QDateTime& moment);
};
