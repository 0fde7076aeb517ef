#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <vector>

// The fonts of an RTF \fonttbl: number, face name and the code page its bytes are in.
// Entries come nested ({\f0 Arial;}) or flat (\f0 Arial;\f1 Times;), as editors write them.
class RichTextFontTable {
public:
    struct Font {
        QString face;
        int codePage = 0; // 0: the document's code page
    };

    // The Windows code page of a \fcharset value; 0 when the character set has none.
    static int codePageOfCharset(int charset);

    // \fN inside the table: ends the entry being read and starts font N.
    void begin(int number, int documentCodePage);
    void setCharset(int charset);
    void setCodePage(int codePage);
    // Literal text of the table; a ';' ends the entry's name.
    void addText(QByteArrayView text, int documentCodePage);
    // An escaped byte or a \uN unit of the name; never an end of the name.
    void addByte(char byte);
    void addUnit(char16_t unit, int documentCodePage);
    // A group of the table closed: an entry written without its ';' ends too.
    void endGroup(int documentCodePage);

    const Font* find(int number) const;
    const Font* first() const { return fonts_.empty() ? nullptr : &fonts_.front(); }

private:
    void flushName(int documentCodePage);
    void commit(int documentCodePage);

    std::vector<Font> fonts_;
    QHash<int, std::size_t> byNumber_;
    bool open_ = false;
    int number_ = 0;
    Font entry_;
    QByteArray nameBytes_;
};
