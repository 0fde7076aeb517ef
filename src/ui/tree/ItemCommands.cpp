/*
 * Carries out the program tree's item commands on the document. Each change first asks the tree to
 * commit the selected item's panel edits. A false from that stops the command, and the change
 * itself then runs inside tree_.editDocument or tree_.replay. The edit commands defer to a
 * focused, writable QTextEdit, so they act on the text being typed. Drops and pastes share
 * takeDrop, which moves a single item dragged within the same document and inserts anything else
 * as new items.
 */
#include "ui/tree/ItemCommands.h"

#include "program/ProgramDocument.h"
#include "ui/panel/ItemPanel.h"
#include "ui/tree/ItemClipboard.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/FileChooser.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextEdit>
#include <QUndoStack>

#include <algorithm>

namespace {

// A text box with the keyboard, whose own Edit commands come first.
QTextEdit* typingBox() {
    auto* box = qobject_cast<QTextEdit*>(QApplication::focusWidget());
    // A read-only box does not count, so in one the commands act on the items.
    return box && !box->isReadOnly() ? box : nullptr;
}

} // namespace

ItemCommands::ItemCommands(ProgramTreePanel& tree, ProgramDocument& document, ItemPanel& panel,
                           FileChooser& files)
    : QObject(&tree), tree_(tree), document_(document), panel_(panel), files_(files) {}

void ItemCommands::addItem(ItemType type) {
    QString source;
    if (type == ItemType::Image || type == ItemType::Animation) {
        // Pictures need a file first; cancelling the chooser adds nothing.
        source = files_.openPicture(&tree_, type);
        if (source.isEmpty())
            return;
    }
    if (!tree_.commitSelected())
        return;
    // The new item always goes at the end.
    insert(document_.rowCount(), {document_.items().newItem(type, source)});
    // A new text is typed at once; anything else is worked on from the tree.
    if (type == ItemType::Text && tree_.shownRow() == document_.rowCount() - 1)
        panel_.takeKeyboard();
    else
        tree_.setFocus(Qt::OtherFocusReason);
}

// The panel's edits of the item go with it: Undo brings it back as it was last stored.
void ItemCommands::deleteSelected() {
    const int row = tree_.selectedRow();
    if (row < 0)
        return;
    tree_.editDocument([&] { document_.removeItems(row); });
}

void ItemCommands::moveUp() {
    move(-1);
}

void ItemCommands::moveDown() {
    move(1);
}

void ItemCommands::move(int by) {
    const int row = tree_.selectedRow();
    // Row 0 with by = -1, or the last row with by = 1, does nothing. The commit comes last, so a
    // move out of range commits nothing.
    if (row < 0 || row + by < 0 || row + by >= document_.rowCount() || !tree_.commitSelected())
        return;
    tree_.editDocument([&] { document_.moveItem(row, row + by); });
}

// The panel's edits become a step first, so Undo takes back what the person did last.
void ItemCommands::undo() {
    if (QTextEdit* box = typingBox())
        box->undo();
    else if (tree_.commitSelected())
        tree_.replay([this] { document_.undoStack()->undo(); });
}

void ItemCommands::redo() {
    if (QTextEdit* box = typingBox())
        box->redo();
    else if (tree_.commitSelected())
        tree_.replay([this] { document_.undoStack()->redo(); });
}

void ItemCommands::cut() {
    if (QTextEdit* box = typingBox()) {
        box->cut();
        return;
    }
    const int row = tree_.selectedRow();
    if (row < 0 || !tree_.commitSelected())
        return;
    // The item is removed only once its data is packed; if its text cannot be read, it stays.
    if (QMimeData* data = ItemClipboard::mimeFor(document_, {row})) {
        QApplication::clipboard()->setMimeData(data);
        tree_.editDocument([&] { document_.removeItems(row); });
    }
}

void ItemCommands::copy() {
    if (QTextEdit* box = typingBox()) {
        box->copy();
        return;
    }
    const int row = tree_.selectedRow();
    if (row < 0 || !tree_.commitSelected())
        return;
    if (QMimeData* data = ItemClipboard::mimeFor(document_, {row}))
        QApplication::clipboard()->setMimeData(data);
}

// After the selected item, or at the end with the root selected.
void ItemCommands::paste() {
    if (QTextEdit* box = typingBox()) {
        box->paste();
        return;
    }
    const int row = tree_.selectedRow();
    // No selected row, as with the root, puts the items at the end; takeDrop does the commit.
    takeDrop(QApplication::clipboard()->mimeData(), Qt::CopyAction, row < 0 ? document_.rowCount() : row + 1);
}

void ItemCommands::duplicate() {
    const int row = tree_.selectedRow();
    if (row < 0 || !tree_.commitSelected())
        return;
    if (std::optional<ProgramItem> copy = ItemClipboard::copyOf(document_, row))
        insert(row + 1, {std::move(*copy)});
}

bool ItemCommands::takeDrop(const QMimeData* data, Qt::DropAction action, int place) {
    if (!tree_.commitSelected())
        return false;
    // A place beyond the end is clamped, so pasting into a 5-row program lands at most at 5.
    place = std::clamp(place, 0, document_.rowCount());
    if (std::optional<ItemTransfer> transfer = ItemClipboard::transferIn(data)) {
        const bool ours = transfer->source == ItemClipboard::sourceOf(document_);
        // One item dragged within the same document is moved. More rows, a copy, or data from
        // elsewhere insert new items.
        if (ours && action == Qt::MoveAction && transfer->rows.size() == 1) {
            const int from = transfer->rows.front();
            // Taking the item out shifts later places up by one: row 1 dropped at place 4 lands at
            // row 3, and place 1 or 2 means no move.
            const int to = place > from ? place - 1 : place;
            if (from < 0 || from >= document_.rowCount() || to == from)
                return false;
            tree_.editDocument([&] { document_.moveItem(from, to); });
            return true;
        }
        insert(place, transfer->itemsFor(document_.items()));
        return true;
    }
    // Any other data is read as files. Without URLs nothing is inserted, yet true is returned.
    ItemClipboard::Files files = ItemClipboard::filesIn(data, document_);
    insert(place, std::move(files.items));
    if (!files.program.isEmpty())
        emit programDropped(files.program);
    return true;
}

void ItemCommands::changeFile(const QString& path) {
    const int row = tree_.selectedRow();
    // Only items that have a file name can change it.
    if (row < 0 || document_.item(row).fileName() == nullptr)
        return;
    ProgramItem changed = document_.item(row);
    *changed.fileName() = path;
    tree_.editDocument([&] { document_.changeItem(row, changed); });
}

void ItemCommands::insert(int place, std::vector<ProgramItem> items) {
    // An empty list makes no undo step.
    if (!items.empty())
        tree_.editDocument([&] { document_.insertItems(place, std::move(items)); });
}
