#pragma once

#include "program/ProgramItem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

class ProgramList;

// Program items on their way through the clipboard or a drag: their values, the rich text of the
// texts, the folder their relative picture paths start from, and where they came from, so a drag
// within one program moves them. Outside input: another editor, or anyone, may have put it there.
struct ItemTransfer {
    // The MIME type of the encoded items.
    static const QString kMimeType;
    // More is never read: a program holds far fewer.
    static constexpr int kMaxItems = 100'000;

    QString source;                 // the program they were taken from, for as long as it runs
    QString folder;                 // the folder of that program's file; empty for one without a file
    std::vector<int> rows;          // where they were in it
    std::vector<ProgramItem> items; // texts carry their rich text in unstoredRtf (null: none)

    QByteArray encode() const;
    // Nothing for bytes that are not items encoded here, whole and of known types.
    static std::optional<ItemTransfer> decode(QByteArrayView bytes);

    // The items as new items of `target`: each text gets a rich-text file of its own, and
    // relative picture and animation paths reach their files from wherever the program is.
    std::vector<ProgramItem> itemsFor(const ProgramList& target) const;
};
