#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The real dravikctl of this build, run as its own process with the simulated card preloaded.
class Dravikctl {
public:
    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
        QByteArray outBytes; // stdout as written, for streams and pictures sent there
    };

    // `home` is passed as --home (nothing when empty); the card starts absent-free with address 1
    // unless told otherwise.
    explicit Dravikctl(QString home);

    // The test programs are in tests/ of the build folder, the programs at its top.
    static QString binary();
    static QString simulatedCard();

    // A DRAVIK_SIM_* variable of the card, e.g. card("ADDR", "7").
    void card(const QString& name, const QString& value);
    // A variable of the program's environment; an empty value removes it.
    void setEnvironment(const QString& name, const QString& value);
    // Standard output goes to `file` (such as /dev/full) rather than to the result.
    void setOutputFile(const QString& file) { outputFile_ = file; }
    // Files the program writes may not grow past `bytes`, as on a disk that is full.
    void limitFileSize(long long bytes) { fileSizeLimit_ = bytes; }
    // What the program reads on standard input; nothing (end of file at once) unless set.
    void setInput(const QByteArray& bytes) { input_ = bytes; }
    // The folder the program starts in; the test's own when empty.
    void setWorkingDirectory(const QString& folder) { workingDirectory_ = folder; }
    Result run(const QStringList& args) const;

private:
    QString home_;
    QProcessEnvironment environment_;
    long long fileSizeLimit_ = -1;
    QString workingDirectory_;
    QString outputFile_;
    QByteArray input_;
};
