#include "base/SafeFileWriter.h"

#include <QSaveFile>

bool SafeFileWriter::write(const QString& path, const QByteArray& bytes, QString* reason) {
    QSaveFile file(path);
    // QSaveFile's commit can report success for a file the disk cut short, so the write is
    // flushed and measured before the rename.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.flush() && file.size() == bytes.size();
    if (!written || !file.commit()) {
        if (reason != nullptr)
            *reason = file.errorString().isEmpty() ? QStringLiteral("the file was not written completely")
                                                   : file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
