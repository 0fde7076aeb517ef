/*
 * Writes a command's result bytes to a path. "-" means stdout, written unbuffered after flushing
 * stdio. A path that does not exist goes through SafeFileWriter. An existing regular file also
 * goes through SafeFileWriter, and its permission bits are put back afterwards. Any other existing
 * path, such as a device or FIFO, is opened and written into directly. Each failure returns false
 * and puts a readable reason in `reason`.
 */
#include "cli/OutputFile.h"

#include "base/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool OutputFile::write(const QString& path, const QByteArray& bytes, QString* reason) {
    if (isStandardOutput(path)) {
        // Whatever stdio holds goes first, then the bytes unbuffered, so an error comes with errno.
        std::fflush(stdout);
        return writeAll(STDOUT_FILENO, bytes, reason);
    }
    const QFileInfo info(path);
    // A directory is refused before any write is tried, so nothing is created inside it.
    if (info.isDir()) {
        *reason = QStringLiteral("it is a directory");
        return false;
    }
    if (!info.exists())
        return SafeFileWriter::write(path, bytes, reason);
    if (info.isFile()) {
        // The file replaced keeps its mode, as one written into would.
        struct stat before {};
        const QByteArray name = QFile::encodeName(path);
        // The mode is read before the replacement, and is restored only if this stat succeeded.
        const bool known = ::stat(name.constData(), &before) == 0;
        if (!SafeFileWriter::write(path, bytes, reason))
            return false;
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits that chmod does not take.
        if (known && ::chmod(name.constData(), before.st_mode & 07777) != 0) {
            *reason = systemError(errno);
            return false;
        }
        return true;
    }
    // Without O_CREAT or O_TRUNC this only opens what is already there; O_NOCTTY keeps a terminal
    // device from becoming the controlling terminal.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *reason = systemError(errno);
        return false;
    }
    const bool written = writeAll(fd, bytes, reason);
    // A close error is reported only when the writes succeeded, so the first failure's reason is
    // not overwritten.
    if (::close(fd) != 0 && written) {
        *reason = systemError(errno);
        return false;
    }
    return written;
}

bool OutputFile::writeAll(int fd, const QByteArray& bytes, QString* reason) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, static_cast<std::size_t>(left));
        // A write interrupted by a signal before writing anything is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure, so the loop cannot spin forever on a stream
        // that accepts nothing.
        if (n <= 0) {
            *reason = n < 0 ? systemError(errno) : QStringLiteral("nothing more could be written");
            return false;
        }
        // Partial writes advance the pointer and loop until every byte is out.
        next += n;
        left -= n;
    }
    return true;
}
