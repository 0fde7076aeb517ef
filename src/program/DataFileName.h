#pragma once

#include <QString>

#include <optional>

// A text item's rich-text file name comes from a program file, which may have been written
// anywhere. It is joined to the data folder only when it names a file directly inside it.

// True for a plain file name: not empty, not "." or "..", no '/', '\\' or NUL, not absolute.
bool isSafeDataFileName(const QString& fileName);
// The path of fileName inside dataFolder, or nothing when the name is not safe to join.
std::optional<QString> dataFilePath(const QString& dataFolder, const QString& fileName);
