#pragma once

#include "program/ItemTransfer.h"

#include <QString>

#include <optional>
#include <vector>

class ProgramDocument;
class QMimeData;

// Items as clipboard and drag data, and files dropped on the editor as items.
class ItemClipboard {
public:
    // Which program of which running editor items come from: a drag that comes back moves them.
    static QString sourceOf(const ProgramDocument& document);

    // The items at `rows` with their rich text, for this editor and others, and the plain text of
    // the text items for any other program. Null when a text cannot be read: nothing half is sent.
    static QMimeData* mimeFor(const ProgramDocument& document, const std::vector<int>& rows);
    // The item at `row` as a new item of the same program: a text gets a file of its own.
    static std::optional<ProgramItem> copyOf(const ProgramDocument& document, int row);
    // The items `data` carries; none for data of any other kind.
    static std::optional<ItemTransfer> transferIn(const QMimeData* data);

    struct Files {
        std::vector<ProgramItem> items; // GIFs as animations, other readable pictures as images
        QString program;                // the first program file among them
    };
    // Local files among the URLs `data` carries, as new items of `document`.
    static Files filesIn(const QMimeData* data, const ProgramDocument& document);
};
