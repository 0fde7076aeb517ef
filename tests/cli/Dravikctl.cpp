/*
 * Starts the dravikctl built beside the tests as a child process, with a simulated card library
 * preloaded into it, and collects how it ended. The constructor builds the environment from the
 * caller's own, minus any DRAVIK_ variables, then adds the preload, sanitizer and locale settings
 * and the card's address. card and setEnvironment change that environment afterwards, and each run
 * uses it as it stands at that moment. run also applies the optional file-size limit, working
 * folder and output file, puts --home before the arguments, feeds the set input and closes it,
 * then waits for the end.
 */
#include "Dravikctl.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

QString Dravikctl::binary() {
    // Both paths are resolved from the test program's folder, one level up.
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absoluteFilePath("dravikctl");
}

QString Dravikctl::simulatedCard() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/.."))
        .absoluteFilePath("libdravik-simcard.so");
}

Dravikctl::Dravikctl(QString home) : home_(std::move(home)) {
    environment_ = QProcessEnvironment::systemEnvironment();
    // Inherited DRAVIK_ variables, the card's DRAVIK_SIM_ ones among them, are dropped so the
    // user's shell cannot change what a test sees.
    for (const QString& key : environment_.keys()) {
        if (key.startsWith(QStringLiteral("DRAVIK_")))
            environment_.remove(key);
    }
    // Replaces any LD_PRELOAD that was already set.
    environment_.insert(QStringLiteral("LD_PRELOAD"), simulatedCard());
    // The preloaded card comes before the sanitizer runtime; the program's leaks are checked
    // against the suppressions the tests use.
    environment_.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0"));
    environment_.insert(
        QStringLiteral("LSAN_OPTIONS"),
        QStringLiteral("suppressions=" DRAVIK_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0"));
    environment_.insert(QStringLiteral("TSAN_OPTIONS"),
                        QStringLiteral("suppressions=" DRAVIK_SOURCE_DIR "/tests/tsan.supp"));
    // A fixed UTF-8 locale, whatever the user's own is.
    environment_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // Card address 1 by default; a later card("ADDR", ...) overrides it.
    card(QStringLiteral("ADDR"), QStringLiteral("1"));
}

void Dravikctl::setEnvironment(const QString& name, const QString& value) {
    // An empty value removes the variable, so a variable can be unset but never set to empty.
    if (value.isEmpty())
        environment_.remove(name);
    else
        environment_.insert(name, value);
}

void Dravikctl::card(const QString& name, const QString& value) {
    environment_.insert(QStringLiteral("DRAVIK_SIM_") + name, value);
}

Dravikctl::Result Dravikctl::run(const QStringList& args) const {
    QProcess process;
    process.setProcessEnvironment(environment_);
    // -1, the default, means no limit.
    if (fileSizeLimit_ >= 0) {
        // A write past the limit then fails with EFBIG instead of ending the process.
        process.setChildProcessModifier([limit = fileSizeLimit_] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit r{};
            r.rlim_cur = static_cast<rlim_t>(limit);
            // The hard limit equals the soft one, so the program cannot raise it.
            r.rlim_max = static_cast<rlim_t>(limit);
            setrlimit(RLIMIT_FSIZE, &r);
        });
    }
    if (!workingDirectory_.isEmpty())
        process.setWorkingDirectory(workingDirectory_);
    if (!outputFile_.isEmpty())
        process.setStandardOutputFile(outputFile_);
    QStringList all;
    if (!home_.isEmpty())
        all << QStringLiteral("--home") << home_;
    all << args;
    process.start(binary(), all);
    Result result;
    // If the process does not start, the test fails and gets back a result with exit code -1 and
    // no output.
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "dravikctl did not start: " << binary().toStdString()
                      << " (build the dravikctl target)";
        return result;
    }
    process.write(input_);
    // Closing the write channel gives end of file after the input, or at once when no input is
    // set.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        ADD_FAILURE() << "dravikctl did not end: " << all.join(u' ').toStdString();
        // After the kill, exitStatus reports a crash, so the exit code below becomes -1.
        process.kill();
        process.waitForFinished();
    }
    // -1 marks a crash or kill, a value no normal exit code can take.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.outBytes = process.readAllStandardOutput();
    result.out = QString::fromUtf8(result.outBytes);
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
