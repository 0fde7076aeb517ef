#pragma once

#include <QByteArray>
#include <QString>

// Where encode and render put what they made. "-" is standard output. An existing file that is
// not a regular one (a device such as /dev/null, a FIFO) is written into directly: the safe
// writer's rename would put a plain file in its place. Everything else goes through the safe
// writer, so a failed write leaves the previous file.
class OutputFile {
public:
    static bool isStandardOutput(const QString& path) { return path == u"-"; }

    // False, with the reason, when not every byte was written.
    static bool write(const QString& path, const QByteArray& bytes, QString* reason);

private:
    static bool writeAll(int fd, const QByteArray& bytes, QString* reason);
};
