#pragma once

#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The program being edited: its items, the file it belongs to, whether it differs from what that
// file holds, and what the file looked like when it was read, so a change by someone else shows.
class ProgramDocument {
public:
    ProgramDocument() = default;

    ProgramList& items() { return items_; }
    const ProgramList& items() const { return items_; }
    // The program file; empty for a program that has none yet (after New).
    const QString& path() const { return path_; }

    // An empty program whose file is `path` (empty: none yet, as after New); a file that does not
    // exist is first written when the program is stored.
    void reset(const QString& path = {});
    // Reads `path` in place of the program. A refused file changes nothing; the result says why.
    ProgramFileRead open(const QString& path);
    // Puts what readProgramFile read from `path` in place of the program.
    void take(const QString& path, ProgramFileRead read);
    // Writes the program to `path`, which becomes its file. False with the system's reason.
    bool save(const QString& path, QString* reason = nullptr);
    // As save, to a file in another place: every text item's rich text is copied to a file of its
    // own, and relative picture and animation paths are rewritten to reach their files from the
    // new folder. Nothing changes when it fails.
    bool saveCopy(const QString& path, QString* reason = nullptr);

    // The items differ from what was last read or written.
    bool isModified() const;
    // Elements of the file this version did not read; writing over it would lose them.
    int unreadElements() const { return unread_; }
    // The file was changed or replaced by someone else since it was read or written here.
    bool changedOnDisk() const;

private:
    void takeFile(const QString& path);

    ProgramList items_;
    QString path_;
    QByteArray stored_; // the bytes the items had when last read or written
    QDateTime fileTime_;
    qint64 fileSize_ = -1;
    int unread_ = 0;
};
