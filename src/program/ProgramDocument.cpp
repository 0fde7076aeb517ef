/*
 * Holds the open program's items, its file and its undo history. Public edits check their
 * arguments and push a command onto the QUndoStack. Each command's redo and undo call back into a
 * *Now method, which changes the list and emits the signals views follow. Rich text lives either
 * in an item's unstoredRtf or in a file in the data folder, and storeTexts moves it from the one
 * to the other on save. A document counts as modified when the stack has left its clean index or
 * programBytes differs from the bytes kept at the last open or save.
 */
#include "program/ProgramDocument.h"

#include "base/SafeFileWriter.h"
#include "program/ChangeItemCommand.h"
#include "program/CheckAllCommand.h"
#include "program/DataFileName.h"
#include "program/InsertItemsCommand.h"
#include "program/ItemName.h"
#include "program/MoveItemCommand.h"
#include "program/RemoveItemsCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The whole file, or none when it cannot be read.
std::optional<QByteArray> readWhole(const QString& path, QString* why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why != nullptr)
            *why = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // An error during the read is reported too, so a partial read is never taken for the whole
    // file.
    if (file.error() != QFileDevice::NoError) {
        if (why != nullptr)
            *why = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

// Every value the program file stores, the name and the check box included.
bool sameValues(const ProgramItem& a, const ProgramItem& b) {
    // The detail checks below run only when both items have that detail. Neither rich text nor a
    // text's file name is compared, because changeText handles those.
    if (std::tie(a.check, a.effect, a.speed, a.stay, a.border, a.borderColor, a.borderSpeed, a.name) !=
        std::tie(b.check, b.effect, b.speed, b.stay, b.border, b.borderColor, b.borderSpeed, b.name))
        return false;
    if (const TextDetail* x = a.textDetail(); x && b.textDetail())
        return std::tie(x->arabic, x->align, x->yOffset) ==
               std::tie(b.textDetail()->arabic, b.textDetail()->align, b.textDetail()->yOffset);
    if (const QString* x = a.fileName(); x && b.fileName())
        return *x == *b.fileName();
    if (const TimeDetail* x = a.timeDetail(); x && b.timeDetail())
        return x->dateDelay == b.timeDetail()->dateDelay && x->timeDelay == b.timeDetail()->timeDelay;
    return true;
}

// The names of the rich-text files the items point to; these become storedTexts_.
QSet<QString> textFilesOf(const ProgramList& items) {
    QSet<QString> names;
    for (const ProgramItem& item : items)
        if (const TextDetail* text = item.textDetail())
            names.insert(text->fileName);
    return names;
}

} // namespace

ProgramDocument::ProgramDocument(QObject* parent) : QObject(parent) {
    // modifiedChanged carries the inverse of the stack's clean flag.
    connect(&undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

ProgramDocument::~ProgramDocument() {
    // The commands refer to the document: they go while it is whole.
    undo_.clear();
}

void ProgramDocument::reset(const QString& path) {
    // aboutToBeReset and wasReset bracket the whole change, so views can drop and then rebuild
    // their state.
    emit aboutToBeReset();
    items_.clear();
    // An empty path means an untitled program with no file folder.
    items_.setFileFolder(path.isEmpty() ? QString() : QFileInfo(path).absolutePath());
    allChecked_ = true;
    path_ = path;
    fileTime_ = QDateTime();
    // A size of -1 keeps changedOnDisk false until a file is taken.
    fileSize_ = -1;
    unread_ = 0;
    // The bytes of the empty list become the stored state, so a fresh document starts unmodified.
    stored_ = programBytes(items_);
    storedTexts_.clear();
    clearHistory();
    emit wasReset();
}

// Only a read with no refusal replaces the document. The read is returned either way, so the
// caller can see why it was refused.
ProgramFileRead ProgramDocument::open(const QString& path) {
    ProgramFileRead read = readProgramFile(path);
    if (read.refusal == ProgramFileRead::Refusal::None)
        take(path, std::move(read));
    return read;
}

void ProgramDocument::take(const QString& path, ProgramFileRead read) {
    emit aboutToBeReset();
    items_.clear();
    for (ProgramItem& item : read.items)
        items_.appendLoaded(std::move(item));
    items_.setFileFolder(QFileInfo(path).absolutePath());
    allChecked_ = true;
    unread_ = read.unread;
    // takeFile runs after the items are in place, because it snapshots their bytes.
    takeFile(path);
    // The files that the loaded texts point to count as already stored.
    storedTexts_ = textFilesOf(items_);
    clearHistory();
    emit wasReset();
}

// write saves without touching the undo clean state; save also marks the result as stored.
bool ProgramDocument::save(const QString& path, QString* reason) {
    if (!write(path, reason))
        return false;
    markStored();
    return true;
}

bool ProgramDocument::write(const QString& path, QString* reason) {
    // Texts go first, so a program file is written only once every rich-text file it names holds
    // its text.
    if (!storeTexts(reason) || !saveProgram(path, items_, reason))
        return false;
    unread_ = 0;
    // The file folder follows the new path, so relative paths resolve from there.
    items_.setFileFolder(QFileInfo(path).absolutePath());
    takeFile(path);
    return true;
}

bool ProgramDocument::saveCopy(const QString& path, QString* reason) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString oldFolder = items_.fileFolder();
    struct Change {
        std::size_t row;
        ProgramItem before;
    };
    std::vector<Change> changes;
    // Restores each item already changed and returns false, so every error path can simply return
    // undo().
    const auto undo = [&] {
        for (Change& c : changes)
            items_.replaceItem(c.row, std::move(c.before));
        return false;
    };

    for (std::size_t row = 0; row < items_.items().size(); ++row) {
        ProgramItem item = items_.at(row);
        if (TextDetail* text = item.textDetail()) {
            // The copy gets texts of its own: an edit in one program never shows in the other.
            QString why;
            // The text is read before the item changes, from unstoredRtf or from its file.
            const std::optional<QByteArray> bytes = textOf(static_cast<int>(row), &why);
            if (!bytes) {
                if (reason != nullptr)
                    *reason = dataFilePath(items_.dataFolder(), text->fileName).value_or(text->fileName) +
                              QStringLiteral(": ") + why;
                return undo();
            }
            // A fresh file name with the text held in unstoredRtf; storeTexts then writes it under
            // the new name.
            text->fileName = items_.unusedTextFileName();
            text->unstoredRtf = *bytes;
        } else if (QString* file = item.fileName()) {
            // A relative path keeps reaching its file from the new folder.
            if (oldFolder.isEmpty() || file->isEmpty() || QDir::isAbsolutePath(*file))
                continue;
            *file = QDir(folder).relativeFilePath(resolveItemPath(oldFolder, *file));
        } else {
            // Items without a text or a file stay as they are and are not recorded.
            continue;
        }
        // The old item is recorded before it is replaced, so undo can put it back.
        changes.push_back({row, items_.at(row)});
        items_.replaceItem(row, std::move(item));
    }
    // On success, write has moved the path and the folder to the copy, so from now on the document
    // is the copy.
    if (!write(path, reason)) {
        // Texts already written for the copy belong to no program.
        for (const Change& c : changes)
            if (const TextDetail* text = items_.at(c.row).textDetail())
                if (const auto written = dataFilePath(items_.dataFolder(), text->fileName))
                    QFile::remove(*written);
        return undo();
    }
    // The texts of the program it was copied from are that program's, never left over here.
    storedTexts_ = textFilesOf(items_);
    // Undo steps from before the copy are dropped.
    clearHistory();
    // Views hear about the changed rows only now, once the copy is safely written.
    for (const Change& c : changes)
        emit itemChanged(static_cast<int>(c.row));
    return true;
}

void ProgramDocument::markStored() {
    // Both the byte snapshot and the stack's clean index move to the present state.
    stored_ = programBytes(items_);
    undo_.setClean();
}

bool ProgramDocument::isModified() const {
    return !undo_.isClean() || programBytes(items_) != stored_;
}

bool ProgramDocument::changedOnDisk() const {
    // With no path, or no size recorded because the file was missing when taken, there is nothing
    // to compare.
    if (path_.isEmpty() || fileSize_ < 0)
        return false;
    const QFileInfo info(path_);
    // A file that is gone holds nothing that writing it again could lose.
    if (!info.exists())
        return false;
    // Either a new modification time or a new size counts as a change.
    return info.lastModified() != fileTime_ || info.size() != fileSize_;
}

void ProgramDocument::takeFile(const QString& path) {
    path_ = path;
    const QFileInfo info(path);
    // A missing file gets a null time and a size of -1, which changedOnDisk treats as nothing to
    // compare.
    fileTime_ = info.exists() ? info.lastModified() : QDateTime();
    fileSize_ = info.exists() ? info.size() : -1;
    stored_ = programBytes(items_);
}

void ProgramDocument::clearHistory() {
    // clear() followed by setClean() makes the empty stack the clean state, so the state just
    // loaded or saved counts as unmodified.
    undo_.clear();
    undo_.setClean();
}

// ---- rich text

std::optional<QByteArray> ProgramDocument::textOf(int row, QString* why) const {
    // An invalid row or a non-text item gives an empty array. Nothing is returned only when an
    // existing file could not be read, and then why is set.
    if (!validRow(row))
        return QByteArray();
    const TextDetail* text = item(row).textDetail();
    if (text == nullptr)
        return QByteArray();
    // Text not yet written takes precedence over the content of its file.
    if (!text->unstoredRtf.isNull())
        return text->unstoredRtf;
    const auto path = dataFilePath(items_.dataFolder(), text->fileName);
    // A name that cannot be joined, or a file not yet created, reads as empty text.
    if (!path || !QFileInfo::exists(*path))
        return QByteArray();
    return readWhole(*path, why);
}

void ProgramDocument::holdText(ProgramItem& item) const {
    // Pulls a text's file content into unstoredRtf, so the item carries its text by value. If the
    // read fails, the item is left without held text.
    TextDetail* text = item.textDetail();
    if (text == nullptr || !text->unstoredRtf.isNull())
        return;
    const auto path = dataFilePath(items_.dataFolder(), text->fileName);
    if (!path || !QFileInfo::exists(*path))
        return;
    if (std::optional<QByteArray> bytes = readWhole(*path, nullptr))
        text->unstoredRtf = std::move(*bytes);
}

// A text whose file already holds it is not written again: its file keeps its time.
bool ProgramDocument::storeTexts(QString* reason) {
    std::vector<std::size_t> written;
    for (std::size_t row = 0; row < items_.items().size(); ++row) {
        const TextDetail* text = items_.at(row).textDetail();
        if (text == nullptr || text->unstoredRtf.isNull())
            continue;
        const auto path = dataFilePath(items_.dataFolder(), text->fileName);
        if (!path) {
            if (reason != nullptr)
                *reason = QStringLiteral("\"%1\" is not a plain file name").arg(text->fileName);
            return false;
        }
        // A failed read gives nothing, which never equals the held bytes, so an unreadable file is
        // written again.
        if (readWhole(*path, nullptr) != text->unstoredRtf) {
            QString why;
            if (!SafeFileWriter::write(*path, text->unstoredRtf, &why)) {
                if (reason != nullptr)
                    *reason = *path + QStringLiteral(": ") + why;
                return false;
            }
        }
        // Held texts are cleared only after every file has been written, so a failure halfway
        // keeps every text in memory.
        written.push_back(row);
    }
    // Their files hold them now. The history keeps its own copies for Undo.
    for (const std::size_t row : written)
        items_.at(row).textDetail()->unstoredRtf = QByteArray();
    return true;
}

// ---- edits

void ProgramDocument::insertItems(int row, std::vector<ProgramItem> added) {
    if (added.empty())
        return;
    // Clamping makes a row past the end append and a negative row insert at the top; with 5 items,
    // row 9 becomes 5.
    row = std::clamp(row, 0, rowCount());
    undo_.push(new InsertItemsCommand(*this, row, std::move(added)));
}

void ProgramDocument::removeItems(int row, int count) {
    if (!validRow(row) || count <= 0)
        return;
    // The count is cut to the rows that exist: from row 3 of 5, a count of 10 removes 2.
    undo_.push(new RemoveItemsCommand(*this, row, std::min(count, rowCount() - row)));
}

void ProgramDocument::moveItem(int from, int to) {
    // Invalid rows or a move onto itself push nothing, so no empty undo entry appears.
    if (!validRow(from) || !validRow(to) || from == to)
        return;
    undo_.push(new MoveItemCommand(*this, from, to));
}

void ProgramDocument::changeItem(int row, const ProgramItem& changed) {
    // A change of type, or a change to no stored value, pushes nothing.
    if (!validRow(row) || changed.type() != item(row).type() || sameValues(changed, item(row)))
        return;
    // Without withText, replaceNow keeps whatever rich text the item has when the step runs.
    undo_.push(new ChangeItemCommand(*this, row, item(row), changed, false));
}

void ProgramDocument::changeText(int row, const QByteArray& rtf, int burst) {
    if (!validRow(row) || item(row).textDetail() == nullptr)
        return;
    // The step keeps the text it replaces, even while only the file holds it: the file may be
    // written before Undo needs it back.
    ProgramItem before = item(row);
    holdText(before);
    // An edit that leaves the text as it was pushes no step.
    if (before.textDetail()->unstoredRtf == rtf)
        return;
    ProgramItem after = before;
    after.textDetail()->unstoredRtf = rtf;
    undo_.push(new ChangeItemCommand(*this, row, std::move(before), std::move(after), true, burst));
}

bool ProgramDocument::renameItem(int row, const QString& name) {
    const QString tidied = ItemName::tidy(name);
    // A name that tidies to nothing is refused with false. An unchanged name returns true but
    // pushes nothing.
    if (!validRow(row) || tidied.isEmpty())
        return false;
    ProgramItem renamed = item(row);
    renamed.name = tidied;
    changeItem(row, renamed);
    return true;
}

void ProgramDocument::setCheck(int row, bool checked) {
    if (!validRow(row))
        return;
    ProgramItem changed = item(row);
    changed.check = checked;
    changeItem(row, changed);
}

void ProgramDocument::setAllChecks(bool checked) {
    // This is pushed even when every box already matches; the command snapshots the boxes as they
    // stand.
    undo_.push(new CheckAllCommand(*this, checked));
}

void ProgramDocument::setLabels(const ProgramLabels& labels) {
    // Labels are not recorded on the undo stack.
    items_.setLabels(labels);
    emit labelsChanged();
}

// ---- what the commands do

void ProgramDocument::insertNow(int row, std::vector<ProgramItem> added) {
    const int count = static_cast<int>(added.size());
    // Views get an inclusive range: inserting 3 items at row 2 announces rows 2 to 4.
    emit itemsAboutToBeInserted(row, row + count - 1);
    for (int i = 0; i < count; ++i)
        items_.insertItem(static_cast<std::size_t>(row + i), std::move(added[static_cast<std::size_t>(i)]));
    emit itemsInserted(row, row + count - 1);
    emit rowEdited(row);
}

std::vector<ProgramItem> ProgramDocument::takeNow(int row, int count) {
    std::vector<ProgramItem> taken;
    emit itemsAboutToBeRemoved(row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        // Each take at the same row removes the next item, because the rest shift up.
        taken.push_back(items_.takeItem(static_cast<std::size_t>(row)));
        // The taken item keeps its text by value, so bringing it back does not depend on its file.
        holdText(taken.back());
    }
    emit itemsRemoved(row, row + count - 1);
    // This names the row now at the removal point, or the last row when the end was removed; with
    // an empty list it is -1.
    emit rowEdited(std::min(row, rowCount() - 1));
    return taken;
}

void ProgramDocument::moveNow(int from, int to) {
    emit itemAboutToBeMoved(from, to);
    items_.moveItem(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    emit itemMoved(from, to);
    emit rowEdited(to);
}

void ProgramDocument::replaceNow(int row, const ProgramItem& values, bool withText) {
    ProgramItem next = values;
    if (TextDetail* text = next.textDetail()) {
        // The text's file name is always the current one, so undo and redo never move a text to
        // another file. This relies on the row holding a text item whenever values does.
        const TextDetail& now = *item(row).textDetail();
        text->fileName = now.fileName;
        if (!withText)
            text->unstoredRtf = now.unstoredRtf;
    }
    items_.replaceItem(static_cast<std::size_t>(row), std::move(next));
    emit itemChanged(row);
    emit rowEdited(row);
}

void ProgramDocument::setChecksNow(const std::vector<bool>& checks, bool all) {
    // Bounded by both sizes, so a snapshot of more items than now exist stops at the end of the
    // list.
    for (std::size_t row = 0; row < checks.size() && row < items_.items().size(); ++row) {
        ProgramItem next = items_.at(row);
        // Rows that already match are skipped and get no itemChanged.
        if (next.check == checks[row])
            continue;
        next.check = checks[row];
        items_.replaceItem(row, std::move(next));
        emit itemChanged(static_cast<int>(row));
    }
    // The flag takes the value given rather than one derived from the boxes.
    allChecked_ = all;
    emit allCheckedChanged(all);
}
