/*
 * Keeps one editor per user folder. claim() first asks any editor listening on the folder's socket
 * to come to the front, and only when none answers does it try the folder's lock file, listening
 * on the socket once it holds the lock. The lock and the socket share one base path: a runtime
 * folder plus a hash of the folder's canonical path, so isHeld() and claim() reach the same files.
 * The lock stays in lock_ for the object's life, and answer() serves each connection that sends
 * the raise line.
 */
#include "app/EditorInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One line each way; both sides compare whole lines with the newline included, so the trailing
// newline must stay on both.
constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";
// Two editors started at once: the one that lost the lock waits this long for the winner's socket.
constexpr int kStartRaceMs = 5000;
constexpr int kRetryMs = 50;

// The canonical path is used when the folder exists, so links and ".." lead to one key. For a
// folder not yet made, canonicalFilePath() is empty and the cleaned absolute path is used instead.
QString folderKey(const QString& userFolder) {
    const QFileInfo info(userFolder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

std::unique_ptr<QLockFile> lockFor(const QString& base) {
    auto lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // An editor runs for days: only a holder that is gone makes the lock stale, never its age.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

// An empty runtime folder falls back to runtimeFolderOfUser(), as in isHeld(), so both reach the
// same base path.
EditorInstance::EditorInstance(const QString& userFolder, const QString& runtimeFolder, QObject* parent)
    : QObject(parent),
      base_(basePath(userFolder, runtimeFolder.isEmpty() ? runtimeFolderOfUser() : runtimeFolder)) {}

EditorInstance::~EditorInstance() {
    if (server_)
        server_->close();
}

QString EditorInstance::runtimeFolderOfUser() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    // The session folder is taken only when it is a directory owned by this user with no group or
    // other permission bits.
    const QString session = QStringLiteral("/run/user/%1").arg(::getuid());
    struct stat info {};
    if (::stat(QFile::encodeName(session).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::getuid() && (info.st_mode & 077) == 0)
        return session;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString EditorInstance::basePath(const QString& userFolder, const QString& runtimeFolder) {
    const QByteArray hash =
        QCryptographicHash::hash(folderKey(userFolder).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QDir::cleanPath(runtimeFolder) + QStringLiteral("/dravik-") + QString::fromLatin1(hash);
}

bool EditorInstance::isHeld(const QString& userFolder, const QString& runtimeFolder) {
    const auto lock =
        lockFor(basePath(userFolder, runtimeFolder.isEmpty() ? runtimeFolderOfUser() : runtimeFolder));
    // A lock taken here means nobody holds it, and it is released at once because this only asks.
    // Any failure other than LockFailedError, such as a missing folder, reports not held.
    if (lock->tryLock(0)) {
        lock->unlock();
        return false;
    }
    return lock->error() == QLockFile::LockFailedError;
}

EditorInstance::Claim EditorInstance::claim(int answerMs) {
    // The runtime folder may not exist yet, and the lock file needs it.
    QDir().mkpath(QFileInfo(base_).absolutePath());
    const QDeadlineTimer race(kStartRaceMs);
    for (;;) {
        // The socket is asked first in every round, so a holder that answers wins before the lock
        // is even tried.
        if (askHolder(answerMs))
            return Claim::OtherRaised;
        auto lock = lockFor(base_);
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            listen();
            return Claim::First;
        }
        // No lock can be made here at all (no runtime folder): start rather than refuse.
        if (lock->error() != QLockFile::LockFailedError)
            return Claim::First;
        // The holder's pid from the lock file is kept for holderProcess(); it keeps the last value
        // read when the race ends silent.
        qint64 pid = 0;
        QString host;
        QString app;
        if (lock->getLockInfo(&pid, &host, &app))
            holder_ = pid;
        // The lock is held but nobody answered yet, so the holder may still be starting. This
        // retries every kRetryMs until kStartRaceMs runs out: about 100 rounds of 50 ms, plus the
        // time each ask takes.
        if (race.hasExpired())
            return Claim::OtherSilent;
        QThread::msleep(kRetryMs);
    }
}

// True when an editor listens on the folder's socket and answered.
bool EditorInstance::askHolder(int answerMs) {
    QLocalSocket socket;
    socket.connectToServer(base_ + QStringLiteral(".socket"));
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(1000))
        return false;
    const QDeadlineTimer deadline(answerMs);
    // A line may arrive in pieces, so this waits until a whole line is buffered or answerMs runs
    // out.
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == kRaised;
}

void EditorInstance::listen() {
    const QString name = base_ + QStringLiteral(".socket");
    // We hold the lock: a socket file left here belongs to an editor that is gone.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // When listening fails, the lock is still held: this editor stays first but cannot be raised,
    // and a second one ends with OtherSilent.
    if (!server_->listen(name))
        return;
    connect(server_, &QLocalServer::newConnection, this, &EditorInstance::answer);
}

void EditorInstance::answer() {
    // Drains every pending connection, since one signal may stand for several.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line leaves the socket open for the next readyRead.
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kRaise) {
                emit raiseRequested();
                socket->write(kRaised);
                socket->flush();
            }
            // Any other line is answered only by closing; the disconnected signal then deletes the
            // socket.
            socket->disconnectFromServer();
        });
    }
}
