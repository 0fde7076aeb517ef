#pragma once

#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUndoStack>

#include <optional>
#include <vector>

// The program being edited: its items, the file it belongs to, whether it differs from what that
// file holds, and what the file looked like when it was read, so a change by someone else shows.
// Every change to the items is a command on the undo stack, whose clean state is the program as
// its file holds it. A text item's rich text stays here as edited until the program is stored.
class ProgramDocument : public QObject {
    Q_OBJECT
public:
    explicit ProgramDocument(QObject* parent = nullptr);
    ~ProgramDocument() override;

    ProgramList& items() { return items_; }
    const ProgramList& items() const { return items_; }
    int rowCount() const { return static_cast<int>(items_.items().size()); }
    const ProgramItem& item(int row) const { return items_.at(static_cast<std::size_t>(row)); }
    // The program file; empty for a program that has none yet (after New).
    const QString& path() const { return path_; }

    // An empty program whose file is `path` (empty: none yet, as after New); a file that does not
    // exist is first written when the program is stored.
    void reset(const QString& path = {});
    // Reads `path` in place of the program. A refused file changes nothing; the result says why.
    ProgramFileRead open(const QString& path);
    // Puts what readProgramFile read from `path` in place of the program.
    void take(const QString& path, ProgramFileRead read);
    // Writes the program to `path`, which becomes its file: first the rich text of every text item
    // edited since it was stored, then the program file. False with the system's reason.
    bool save(const QString& path, QString* reason = nullptr);
    // As save, to a file in another place: every text item's rich text goes to a file of its own,
    // and relative picture and animation paths are rewritten to reach their files from the new
    // folder. Nothing changes when it fails. The undo history starts again, as its steps name the
    // old files.
    bool saveCopy(const QString& path, QString* reason = nullptr);

    // The undo history of the items; its clean state is the program as its file holds it.
    QUndoStack* undoStack() { return &undo_; }
    // The program as it is now is what its file holds (it was just read or written).
    void markStored();
    // The items differ from what was last read or written.
    bool isModified() const;
    // Elements of the file this version did not read; writing over it would lose them.
    int unreadElements() const { return unread_; }
    // The file was changed or replaced by someone else since it was read or written here.
    bool changedOnDisk() const;

    // Edits, each one step of the undo history. Rows count from 0; a row out of range does nothing.
    // Puts `added` at `row` (the end when past it), in order.
    void insertItems(int row, std::vector<ProgramItem> added);
    // `count` items from `row`. Their rich text goes with them, so Undo brings it back.
    void removeItems(int row, int count = 1);
    // The item at `from` goes to `to`, the items between close up.
    void moveItem(int from, int to);
    // The values of `changed` in place of the item at `row`; its type, text and text file stay.
    void changeItem(int row, const ProgramItem& changed);
    // The rich text of the text item at `row`, as its file will hold it. The calls of one typing
    // `burst` (> 0) on the same item join one step; 0 is a step of its own.
    void changeText(int row, const QByteArray& rtf, int burst = 0);
    // False, and nothing changes, for a name that is empty once tidied.
    bool renameItem(int row, const QString& name);
    void setCheck(int row, bool checked);
    // Every item and the switch for all of them.
    void setAllChecks(bool checked);
    // The switch for all items: what a click on it leaves.
    bool allChecked() const { return allChecked_; }
    // New texts (language change): new items are named after them; names already given stay.
    void setLabels(const ProgramLabels& labels);

    // The text item's rich text as its file will hold it: as edited, else what its file holds
    // (nothing for a missing file). None when the file exists and cannot be read; `why` then says
    // why.
    std::optional<QByteArray> textOf(int row, QString* why = nullptr) const;

signals:
    void modifiedChanged(bool modified);
    // Around every change of the items, for views of them (the rows before and after).
    void itemsAboutToBeInserted(int first, int last);
    void itemsInserted(int first, int last);
    void itemsAboutToBeRemoved(int first, int last);
    void itemsRemoved(int first, int last);
    void itemAboutToBeMoved(int from, int to);
    void itemMoved(int from, int to);
    void itemChanged(int row);
    void allCheckedChanged(bool checked);
    void labelsChanged();
    void aboutToBeReset();
    void wasReset();
    // An edit was done, undone or redone here: the row to show (-1: none, as the last item went).
    void rowEdited(int row);

private:
    friend class InsertItemsCommand;
    friend class RemoveItemsCommand;
    friend class MoveItemCommand;
    friend class ChangeItemCommand;
    friend class CheckAllCommand;

    // What the commands do, with the reports views need.
    void insertNow(int row, std::vector<ProgramItem> added);
    std::vector<ProgramItem> takeNow(int row, int count);
    void moveNow(int from, int to);
    // With `withText` the item's rich text comes from `values` too.
    void replaceNow(int row, const ProgramItem& values, bool withText);
    void setChecksNow(const std::vector<bool>& checks, bool all);

    // A text item's rich text held here, read from its file when it was not: an item that leaves
    // the program takes it along, as its file goes when the program is stored without it.
    void holdText(ProgramItem& item) const;
    bool storeTexts(QString* reason);
    bool write(const QString& path, QString* reason);
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }
    void clearHistory();
    void takeFile(const QString& path);

    ProgramList items_;
    QUndoStack undo_;
    QString path_;
    QByteArray stored_; // the bytes the items had when last read or written
    QDateTime fileTime_;
    qint64 fileSize_ = -1;
    int unread_ = 0;
    bool allChecked_ = true;
    // The rich-text files of the text items the program held when last read or written.
    QSet<QString> storedTexts_;
};
