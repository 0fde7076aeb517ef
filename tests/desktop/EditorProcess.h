#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>

// The real dravik of this build, started from a folder of its own on an X display, with the
// simulated card preloaded. Killed with the object if it is still running.
class EditorProcess {
public:
    // `executable` is the copy in the test's folder: the program keeps its files beside itself.
    EditorProcess(QString executable, const QString& display);
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;
    ~EditorProcess();

    // The build's dravik and simulated card library, beside the test programs' folder.
    static QString builtExecutable();
    static QString simulatedCard();

    // A DRAVIK_SIM_* variable of the card, e.g. card("ADDR", "1").
    void card(const QString& name, const QString& value);
    // Qt's runtime folder; without one Qt complains on stderr and makes its own in /tmp.
    void setRuntimeFolder(const QString& folder);
    bool start();
    // Sends a signal to the program, as a session manager or a terminal does; false when it is
    // not running.
    bool signal(int number);
    // Runs the test's events until the program has ended; false when it still runs at the limit.
    bool waitForExit(std::chrono::milliseconds limit);
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // The exit status, or -1 when the program crashed or was killed.
    int exitCode() const;
    // What the program wrote to stderr so far.
    QString errors();

private:
    QString executable_;
    QProcessEnvironment environment_;
    QProcess process_;
    QByteArray errors_;
};
