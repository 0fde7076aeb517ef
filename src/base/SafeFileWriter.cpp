#include "base/SafeFileWriter.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

bool SafeFileWriter::write(const QString& path, const QByteArray& bytes, QString* reason) {
    QSaveFile file(path);
    // QSaveFile's commit can report success for a file the disk cut short, so the write is
    // flushed and measured before the rename.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.flush() && file.size() == bytes.size();
    if (!written || !file.commit()) {
        const int systemError = errno;
        // A failed flush (a full disk) can leave Qt's reason at its "unknown" default.
        const QString unknown = QFile().errorString();
        if (reason != nullptr)
            *reason = file.errorString().isEmpty() ? QStringLiteral("the file was not written completely")
                      : file.errorString() == unknown && systemError != 0 ? qt_error_string(systemError)
                                                                          : file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
