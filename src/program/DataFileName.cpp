/*
 * Checks that a file name read from a program names something directly in the data folder before
 * it is joined to that folder.
 */
#include "program/DataFileName.h"

#include <QDir>

bool isSafeDataFileName(const QString& fileName) {
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : fileName) {
        // Both separators are refused on every platform, as is NUL, so the name can never point
        // into a subfolder.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull()) {
            return false;
        }
    }
    return !QDir::isAbsolutePath(fileName);
}

std::optional<QString> dataFilePath(const QString& dataFolder, const QString& fileName) {
    if (!isSafeDataFileName(fileName)) {
        return std::nullopt;
    }
    return QDir(dataFolder).filePath(fileName);
}
