/*
 * Starts Xvfb as a child process, learns its display number through -displayfd, and grabs its
 * screen by piping xwd into xwdtopnm. start makes a pipe, passes the write end's number on the
 * command line, closes its own copy and reads the number with readDisplayNumber, which polls
 * against one deadline; display_ is set only when that succeeds. grab needs display_ from a
 * successful start. The destructor terminates, then kills, a server still running.
 */
#include "XvfbServer.h"

#include <QProcessEnvironment>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

// Reads what Xvfb writes to its -displayfd pipe: the display number and a newline, once it is ready.
QString readDisplayNumber(int fd, std::chrono::milliseconds limit) {
    // One deadline for the whole read, so several polls and partial reads together stay within
    // limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    QByteArray text;
    // Reads 16 bytes at most at a time and accumulates until the newline, e.g. "99\n".
    while (!text.endsWith('\n')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {};
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        // A poll interrupted by a signal is retried with the remaining time recomputed.
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero is a timeout; any other negative result is an error.
        if (ready <= 0)
            return {};
        char buffer[16];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // End of file appears only because start closes its own copy of the write end, leaving the
        // server as the only writer.
        if (n <= 0)
            return {}; // the server ended before it was ready
        text.append(buffer, n);
    }
    return QString::fromLatin1(text.trimmed());
}

} // namespace

XvfbServer::~XvfbServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

bool XvfbServer::start(std::chrono::milliseconds limit, QString* error) {
    // fds[0] is the read end, fds[1] the write end.
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = QStringLiteral("no pipe for -displayfd");
        return false;
    }
    // The write end is inherited by the server (no close-on-exec); the read end stays here.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is discarded; standard error is kept for the message when the server never
    // becomes ready.
    process_.setStandardOutputFile(QProcess::nullDevice());
    // Screen 0 is sized from kWidth and kHeight at 24 bits, e.g. "1280x800x24"; the write end must
    // still be open here so the child inherits it.
    process_.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(kWidth).arg(kHeight),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ::close(fds[1]);
    // The write end is already closed by now, so only the read end is left to close on this path.
    if (!process_.waitForStarted(5000)) {
        ::close(fds[0]);
        *error = QStringLiteral("Xvfb did not start: %1").arg(process_.errorString());
        return false;
    }
    const QString number = readDisplayNumber(fds[0], limit);
    ::close(fds[0]);
    if (number.isEmpty()) {
        // Gives a server that is ending a moment to finish, so its standard error can be read in
        // full.
        process_.waitForFinished(100);
        *error = QStringLiteral("Xvfb did not become ready within %1 ms; it said: %2")
                     .arg(limit.count())
                     .arg(QString::fromLocal8Bit(process_.readAllStandardError()));
        return false;
    }
    // Example: "99" becomes ":99".
    display_ = u':' + number;
    return true;
}

QImage XvfbServer::grab(QString* error) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    QProcess xwd;
    QProcess toPnm;
    xwd.setProcessEnvironment(environment);
    // xwd's output feeds the converter's input directly.
    xwd.setStandardOutputProcess(&toPnm);
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    toPnm.start(QStringLiteral("xwdtopnm"), {});
    // The converter first: waiting on it drains its output, which keeps both ends of the pipe moving.
    const bool converted = toPnm.waitForFinished(20000);
    // Both tools must finish in time and exit with code 0.
    if (!xwd.waitForFinished(5000) || !converted || xwd.exitCode() != 0 || toPnm.exitCode() != 0) {
        *error = QStringLiteral("the screen could not be grabbed (xwd: %1, xwdtopnm: %2) %3")
                     .arg(xwd.errorString(), toPnm.errorString(),
                          QString::fromLocal8Bit(xwd.readAllStandardError() + toPnm.readAllStandardError()));
        return {};
    }
    QImage image;
    // The 24-bit screen from start comes out of the converter as a PPM picture.
    if (!image.loadFromData(toPnm.readAllStandardOutput(), "PPM")) {
        *error = QStringLiteral("xwdtopnm wrote no picture Qt reads");
        return {};
    }
    return image;
}
