/*
 * Unpacks the package file once per test suite into a temporary folder and gives tests helpers to
 * find files in it, run programs with a time limit and capture their output, and list folder
 * trees. SetUpTestSuite unpacks and keeps any failure in unpackError. SetUp then skips or fails
 * each test when the package is absent, and fails it when unpacking failed. The folder and the
 * error are file-scope state shared by every test of the suite.
 */
#include "PackageFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

// Stays null when no package file exists, in which case unpackedRoot returns an empty string.
std::unique_ptr<QTemporaryDir> root;
QString unpackError;

} // namespace

std::string PackageFixture::Run::text() const {
    return "exit " + std::to_string(exitCode) + "\nstdout:\n" + out.toStdString() + "\nstderr:\n" +
           err.toStdString();
}

QString PackageFixture::packageFile() {
    // A set but empty DRAVIK_PACKAGE counts as unset and falls back to the built-in path.
    const QString chosen = qEnvironmentVariable("DRAVIK_PACKAGE");
    return chosen.isEmpty() ? QStringLiteral(DRAVIK_PACKAGE_FILE) : chosen;
}

void PackageFixture::SetUpTestSuite() {
    // Without a package nothing is unpacked; SetUp reports this for each test instead.
    if (!QFileInfo(packageFile()).isFile())
        return;
    root = std::make_unique<QTemporaryDir>();
    const Run unpack = run(QStringLiteral("dpkg-deb"),
                           {QStringLiteral("-x"), packageFile(), root->filePath(QStringLiteral("root"))});
    if (unpack.exitCode != 0)
        unpackError = QString::fromStdString(unpack.text());
}

void PackageFixture::TearDownTestSuite() {
    root.reset();
}

void PackageFixture::SetUp() {
    if (!QFileInfo(packageFile()).isFile()) {
        const std::string why = packageFile().toStdString() + " is missing: ./make.sh package builds it";
        // FAIL and GTEST_SKIP both return from SetUp, so the test body never runs; it fails only
        // when DRAVIK_REQUIRE_PACKAGE is set.
        if (qEnvironmentVariableIsSet("DRAVIK_REQUIRE_PACKAGE"))
            FAIL() << why;
        GTEST_SKIP() << why;
    }
    // A single failed dpkg-deb run fails every test, each showing its output.
    ASSERT_TRUE(unpackError.isEmpty()) << unpackError.toStdString();
}

QString PackageFixture::unpackedRoot() {
    return root ? root->filePath(QStringLiteral("root")) : QString();
}

QString PackageFixture::unpacked(const QString& path) {
    return unpackedRoot() + u'/' + path;
}

PackageFixture::Run PackageFixture::run(const QString& program, const QStringList& args,
                                        const QProcessEnvironment& environment,
                                        const QString& workingDirectory, int limitMs) {
    QProcess process;
    // No session bus for anything the checks start: a desktop's D-Bus autolaunch (dbus-x11)
    // would start one and write ~/.dbus/.
    QProcessEnvironment withoutBus = environment;
    withoutBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    process.setProcessEnvironment(withoutBus);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, args);
    Run result;
    // If the program never starts, exitCode stays -1 and err says why.
    if (!process.waitForStarted(20000)) {
        result.err = (program + QStringLiteral(" did not start: ") + process.errorString()).toUtf8();
        return result;
    }
    // On timeout the process is killed and given 5 seconds to end; exitCode stays -1, as it does
    // after a crash, and output produced so far is still read.
    if (!process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished(5000);
        result.err = program.toUtf8() + " did not end in time\n";
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    result.out = process.readAllStandardOutput();
    // Appended so that a timeout message comes before the program's own stderr.
    result.err += process.readAllStandardError();
    return result;
}

QStringList PackageFixture::treeOf(const QString& folder) {
    QStringList entries;
    // Hidden and System are included so that dotfiles and special files show up in the tree too.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders get a trailing slash, and the final sort makes the order independent of the
        // iteration order.
        entries.append(base.relativeFilePath(path) +
                       (it.fileInfo().isDir() ? QStringLiteral("/") : QString()));
    }
    entries.sort();
    return entries;
}
