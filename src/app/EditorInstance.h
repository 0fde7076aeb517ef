#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One editor per user folder. The first editor started for a folder holds a lock file and a local
// socket in the user's runtime folder, both named after the folder; a second editor asks the first
// through the socket to come to the front and then ends. A lock left by an editor that crashed is
// taken over, so it never blocks a start.
class EditorInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,       // this editor holds the folder now
        OtherRaised, // another editor holds it and was asked to come to the front
        OtherSilent, // another editor holds it but did not answer
    };

    // `userFolder` is the folder holding "app.ini"; `runtimeFolder` holds the lock and the socket
    // (runtimeFolderOfUser() when empty).
    explicit EditorInstance(const QString& userFolder, const QString& runtimeFolder = {},
                            QObject* parent = nullptr);
    ~EditorInstance() override;

    // Takes the folder, or asks the editor holding it to come to the front. Waits at most
    // `answerMs` for that editor's answer.
    Claim claim(int answerMs = 10000);
    // The process id of the editor holding the folder, as its lock file says; 0 when unknown.
    qint64 holderProcess() const { return holder_; }

    // Whether a running editor holds `userFolder` (the programs that write the user's files ask).
    static bool isHeld(const QString& userFolder, const QString& runtimeFolder = {});

    // XDG_RUNTIME_DIR; without it (cron, a bare ssh) the session's /run/user/<uid> when it is
    // ours, so a script finds the editor its desktop started; else Qt's fallback.
    static QString runtimeFolderOfUser();
    // The lock file's and the socket's path without their endings: the folder's hash in
    // `runtimeFolder`, short enough for a socket address.
    static QString basePath(const QString& userFolder, const QString& runtimeFolder);

signals:
    // A second editor was started for the folder: the window should come to the front.
    void raiseRequested();

private:
    bool askHolder(int answerMs);
    void listen();
    void answer();

    QString base_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    qint64 holder_ = 0;
};
