#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file through a temporary file and a rename, so a crash, a full disk or a
// read-only folder leaves the previous file as it was.
class SafeFileWriter {
public:
    // False when the file could not be written completely; `reason` then says why.
    static bool write(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
};
