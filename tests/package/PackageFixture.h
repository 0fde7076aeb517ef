#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The Debian package that ./make.sh package built, unpacked once per test program into a temporary
// folder. Without a package the tests skip, unless DRAVIK_REQUIRE_PACKAGE is set (CI): then they
// fail. DRAVIK_PACKAGE names another package file.
class PackageFixture : public ::testing::Test {
public:
    struct Run {
        int exitCode = -1; // -1 when the program could not start, crashed or timed out
        QByteArray out;
        QByteArray err;
        std::string text() const; // both outputs, for failure messages
    };

    static QString packageFile();
    // A path inside the unpacked package, e.g. "usr/bin/dravik".
    static QString unpacked(const QString& path);
    static QString unpackedRoot();
    // Runs a program to its end (at most `limitMs`).
    static Run run(const QString& program, const QStringList& args,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                   const QString& workingDirectory = {}, int limitMs = 120000);
    // Every file and folder below `folder`, relative to it, folders with a trailing "/", sorted.
    static QStringList treeOf(const QString& folder);

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
};
