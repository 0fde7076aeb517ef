#pragma once

#include "richtext/RichText.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QTextCharFormat;
class QTextDocument;

// What a text item keeps of pasted rich content: what the sign can draw. Per character a face
// that can be picked (any other takes the typing face), a size the size list has (the nearest;
// none given takes the typing size), a colour, bold, italic and underline. Tables become their
// text, a space between cells and a paragraph per row; pictures, objects, links, lists, frames,
// backgrounds and paragraph formats are dropped, and so are paragraph marks before the first
// character and after the last.
class PasteFilter {
public:
    // The sizes of the panel's list, in points.
    static constexpr int kLeastPoints = 9;
    static constexpr int kMostPoints = 16;

    // `faces`: the faces a person can pick; `typing`: the format the caret types with.
    PasteFilter(const QStringList& faces, const CharFormat& typing);

    RichText filter(const QTextDocument& pasted) const;
    // Text without formats: every character in the typing format, each line break a paragraph
    // mark.
    RichText filterPlain(const QString& text) const;
    // The format a pasted character of `format` takes.
    CharFormat keep(const QTextCharFormat& format) const;

private:
    QHash<QString, QString> faces_; // folded name -> the name as listed
    CharFormat typing_;
};
