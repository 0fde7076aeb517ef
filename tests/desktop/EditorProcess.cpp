/*
 * Starts the build's dravik as a child process on a given X display with a prepared environment,
 * and collects what it writes to stderr. The constructor builds that environment once from the
 * system's, removing every inherited DRAVIK_SIM_ variable so that only those set through card()
 * reach the simulated card. card() and setRuntimeFolder() add to it and must be called before
 * start(), which hands the environment to the process. Stderr gathers in errors_ from the
 * readyRead connection while events run and from errors(), which drains whatever is still
 * buffered.
 */
#include "EditorProcess.h"

#include "EventLoopWaiter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>

namespace {

QString buildFolderFile(const char* name) {
    // The parent of the folder holding the running test program, where the build puts dravik and
    // the simulated card.
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/.."))
        .absoluteFilePath(QString::fromLatin1(name));
}

// The sanitizer runtime this test program runs on, which must come first in a preloaded list;
// empty in a build without AddressSanitizer.
QString addressSanitizerRuntime() {
    // Each line of the process's memory map names a mapped file after its first '/', so the first
    // line mentioning libasan.so yields the runtime's full path.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at >= 0 && line.contains("/libasan.so"))
            return QString::fromLocal8Bit(line.mid(at));
    }
    return {};
}

} // namespace

QString EditorProcess::builtExecutable() {
    return buildFolderFile("dravik");
}

QString EditorProcess::simulatedCard() {
    return buildFolderFile("libdravik-simcard.so");
}

EditorProcess::EditorProcess(QString executable, const QString& display)
    : executable_(std::move(executable)) {
    environment_ = QProcessEnvironment::systemEnvironment();
    for (const QString& key : environment_.keys()) {
        if (key.startsWith(QStringLiteral("DRAVIK_SIM_")))
            environment_.remove(key);
    }
    // The test program itself runs offscreen; the editor draws on the private X server.
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment_.insert(QStringLiteral("DISPLAY"), display);
    const QString runtime = addressSanitizerRuntime();
    // LD_PRELOAD takes a space-separated list; the sanitizer runtime goes before the simulated
    // card.
    environment_.insert(QStringLiteral("LD_PRELOAD"),
                        runtime.isEmpty() ? simulatedCard() : runtime + u' ' + simulatedCard());
    environment_.insert(
        QStringLiteral("LSAN_OPTIONS"),
        QStringLiteral("suppressions=" DRAVIK_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0"));
    environment_.insert(QStringLiteral("TSAN_OPTIONS"),
                        QStringLiteral("suppressions=" DRAVIK_SOURCE_DIR "/tests/tsan.supp"));
    environment_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // No session bus: a desktop's D-Bus autolaunch (dbus-x11) would start one and write ~/.dbus/.
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
}

EditorProcess::~EditorProcess() {
    // The child is killed and waited on for up to 10 s so that the QProcess is not destroyed while
    // its program still runs.
    if (running()) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

void EditorProcess::card(const QString& name, const QString& value) {
    environment_.insert(QStringLiteral("DRAVIK_SIM_") + name, value);
}

void EditorProcess::setRuntimeFolder(const QString& folder) {
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
}

bool EditorProcess::start() {
    process_.setProcessEnvironment(environment_);
    process_.setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(&process_, &QProcess::readyReadStandardError,
                     [this] { errors_ += process_.readAllStandardError(); });
    process_.start(executable_, {});
    return process_.waitForStarted(10000);
}

bool EditorProcess::signal(int number) {
    // QProcess reports process id 0 when nothing runs, and kill() with 0 would signal the whole
    // process group, so running() is checked first.
    return running() && ::kill(static_cast<pid_t>(process_.processId()), number) == 0;
}

bool EditorProcess::waitForExit(std::chrono::milliseconds limit) {
    return runEventsUntil([this] { return !running(); }, limit);
}

int EditorProcess::exitCode() const {
    // A program that is still running also gives -1, because there is no exit code yet.
    if (running() || process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}

QString EditorProcess::errors() {
    // The buffer is drained here too, since the signal only delivers output while the event loop
    // runs.
    errors_ += process_.readAllStandardError();
    return QString::fromLocal8Bit(errors_);
}
