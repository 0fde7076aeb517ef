#pragma once

#include <QString>

#include <vector>

// A file that could not be written, with the system's reason.
struct FileFailure {
    QString path;
    QString reason;
};

using FileFailures = std::vector<FileFailure>;
