#include "program/ProgramDocument.h"

#include "base/SafeFileWriter.h"
#include "program/DataFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

void ProgramDocument::reset(const QString& path) {
    items_.clear();
    items_.setFileFolder(path.isEmpty() ? QString() : QFileInfo(path).absolutePath());
    path_ = path;
    fileTime_ = QDateTime();
    fileSize_ = -1;
    unread_ = 0;
    stored_ = programBytes(items_);
}

ProgramFileRead ProgramDocument::open(const QString& path) {
    ProgramFileRead read = readProgramFile(path);
    if (read.refusal == ProgramFileRead::Refusal::None)
        take(path, std::move(read));
    return read;
}

void ProgramDocument::take(const QString& path, ProgramFileRead read) {
    items_.clear();
    for (ProgramItem& item : read.items)
        items_.appendLoaded(std::move(item));
    items_.setFileFolder(QFileInfo(path).absolutePath());
    items_.relabelRoot();
    items_.selectNode(items_.items().empty() ? ProgramList::rootNode() : items_.items().back().node());
    unread_ = read.unread;
    takeFile(path);
}

bool ProgramDocument::save(const QString& path, QString* reason) {
    if (!saveProgram(path, items_, reason))
        return false;
    unread_ = 0;
    items_.setFileFolder(QFileInfo(path).absolutePath());
    takeFile(path);
    return true;
}

bool ProgramDocument::saveCopy(const QString& path, QString* reason) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString oldFolder = items_.fileFolder();
    struct Change {
        ProgramItem* item;
        QString before;
    };
    std::vector<Change> changes;
    QStringList copies;
    const auto undo = [&] {
        for (const Change& c : changes) {
            if (TextDetail* text = c.item->textDetail())
                text->fileName = c.before;
            else if (QString* file = c.item->fileName())
                *file = c.before;
        }
        for (const QString& copy : copies)
            QFile::remove(copy);
        return false;
    };

    for (ProgramItem& item : items_) {
        if (TextDetail* text = item.textDetail()) {
            // The copy gets texts of its own: an edit in one program never shows in the other.
            const auto source = dataFilePath(items_.dataFolder(), text->fileName);
            const QString name = items_.unusedTextFileName();
            const auto target = dataFilePath(items_.dataFolder(), name);
            if (source && target && QFileInfo::exists(*source)) {
                QFile in(*source);
                QString why;
                if (!in.open(QIODevice::ReadOnly)) {
                    if (reason != nullptr)
                        *reason = *source + QStringLiteral(": ") + in.errorString();
                    return undo();
                }
                if (!SafeFileWriter::write(*target, in.readAll(), &why)) {
                    if (reason != nullptr)
                        *reason = *target + QStringLiteral(": ") + why;
                    return undo();
                }
                copies.append(*target);
            }
            changes.push_back({&item, std::exchange(text->fileName, name)});
        } else if (QString* file = item.fileName()) {
            // A relative path keeps reaching its file from the new folder.
            if (oldFolder.isEmpty() || file->isEmpty() || QDir::isAbsolutePath(*file))
                continue;
            const QString moved = QDir(folder).relativeFilePath(resolveItemPath(oldFolder, *file));
            changes.push_back({&item, std::exchange(*file, moved)});
        }
    }
    if (!save(path, reason))
        return undo();
    return true;
}

bool ProgramDocument::isModified() const {
    return programBytes(items_) != stored_;
}

bool ProgramDocument::changedOnDisk() const {
    if (path_.isEmpty() || fileSize_ < 0)
        return false;
    const QFileInfo info(path_);
    // A file that is gone holds nothing that writing it again could lose.
    if (!info.exists())
        return false;
    return info.lastModified() != fileTime_ || info.size() != fileSize_;
}

void ProgramDocument::takeFile(const QString& path) {
    path_ = path;
    const QFileInfo info(path);
    fileTime_ = info.exists() ? info.lastModified() : QDateTime();
    fileSize_ = info.exists() ? info.size() : -1;
    stored_ = programBytes(items_);
}
