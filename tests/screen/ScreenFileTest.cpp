/*
 * Tests saving and loading the screen parameter list as XML, each test in its own temporary
 * directory. fileBytes and writeBytes read or seed files directly, and load wraps loadScreenFile
 * to give a fresh vector. The cases check the exact bytes written, an empty list, a file written
 * by another tool, damaged or missing input, and saves that must fail while leaving the previous
 * file as it was.
 */
#include "screen/ScreenFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QByteArray kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// Returns a marker instead of empty bytes when the file cannot be opened, so an unreadable file is
// told apart from an empty one.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Succeeds only if every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Starts from an empty list because loadScreenFile appends to the list it is given, as the
// other-tool test shows by keeping its existing entry.
std::vector<ScreenParaEntry> load(const QString& path) {
    std::vector<ScreenParaEntry> list;
    loadScreenFile(path, list);
    return list;
}

class ScreenFileTest : public ::testing::Test {
protected:
    // Stops the test before anything is written if the directory could not be created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ScreenFileTest, WritesTheLayoutAndReadsItBack) {
    const std::vector<ScreenParaEntry> list = {
        {"USB", "0", "16", "64", "RGB", "Low", "595", "0", "Show"},
        {"COM3", "A&B", "<12>", "say \"hi\"", "it's", "", "R``", "1", "Hide"},
    };
    const QString file = path("screenPara.xml");
    ASSERT_TRUE(saveScreenFile(file, list));
    // Entries are written one per line with CRLF ends and attributes in a fixed order. The five
    // XML special characters become entities, while backquotes pass through unchanged.
    EXPECT_EQ(fileBytes(file),
              kDeclaration +
                  "<Records>\r\n"
                  R"(<ScreenPara port="USB" addr="0" height="16" width="64" rgb="RGB" oe="Low" )"
                  R"(data="595" bright="0" bat="Show"/>)"
                  "\r\n"
                  R"(<ScreenPara port="COM3" addr="A&amp;B" height="&lt;12&gt;" )"
                  R"(width="say &quot;hi&quot;" rgb="it&apos;s" oe="" data="R``" bright="1" bat="Hide"/>)"
                  "\r\n"
                  "</Records>\r\n");
    EXPECT_EQ(load(file), list);
}

TEST_F(ScreenFileTest, EmptyListWritesAnEmptyRoot) {
    const QString file = path("screenPara.xml");
    // Seeding old content shows that a save replaces the file rather than appending to it.
    ASSERT_TRUE(writeBytes(file, "old content"));
    ASSERT_TRUE(saveScreenFile(file, {}));
    // An empty list gives a self-closing root element.
    EXPECT_EQ(fileBytes(file), kDeclaration + "<Records/>\r\n");
    EXPECT_TRUE(load(file).empty());
}

TEST_F(ScreenFileTest, ReadsAFileWrittenByAnotherTool) {
    // Byte-order mark, indentation, LF line ends, another root name, attributes in another
    // order, other elements, a partial entry and character references.
    std::vector<ScreenParaEntry> list = {{"kept", "", "", "", "", "", "", "", ""}};
    // The entry already in the list stays first, because loading appends to it.
    loadScreenFile(QStringLiteral(DRAVIK_FIXTURES_DIR "/screen/other-tool.xml"), list);
    // Attributes missing from the partial entry come back empty, and character references are
    // decoded, including a non-ASCII one.
    const std::vector<ScreenParaEntry> expected = {
        {"kept", "", "", "", "", "", "", "", ""},
        {"USB", "0", "16", "64", "RGB", "Low", "595", "0", "Show"},
        {"COM3", "12", "12", "", "", "", "", "", ""},
        {"A & B \"x\" AB", "", "", QStringLiteral(u"宽"), "", "", "", "", ""},
    };
    EXPECT_EQ(list, expected);
}

TEST_F(ScreenFileTest, BadFilesGiveWhatCouldBeRead) {
    EXPECT_TRUE(load(path("missing.xml")).empty());
    // A directory path cannot be read as a file, so it gives an empty list.
    EXPECT_TRUE(load(dir.path()).empty());

    const QString truncated = path("truncated.xml");
    ASSERT_TRUE(writeBytes(truncated, kDeclaration + "<Records>\r\n<ScreenPara port=\"USB\" addr=\"1\"/>\r\n"
                                                     "<ScreenPara port=\"CO"));
    // The file ends inside an attribute, yet the entry completed before the cut is still returned.
    const std::vector<ScreenParaEntry> list = load(truncated);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().port, "USB");
    EXPECT_EQ(list.front().addr, "1");

    const QString binary = path("binary.xml");
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>(i * 37 + 11);
    ASSERT_TRUE(writeBytes(binary, noise));
    (void)load(binary); // anything, but no crash
}

TEST_F(ScreenFileTest, FailedSaveLeavesThePreviousFile) {
    const std::vector<ScreenParaEntry> list = {{"USB", "0", "16", "64", "RGB", "Low", "595", "0", "Show"}};
    ASSERT_TRUE(writeBytes(path("plain"), "x"));
    // The "folder" in this path is really a plain file, so nothing can be saved there.
    EXPECT_FALSE(saveScreenFile(path("plain/screenPara.xml"), list));

    // Root ignores permission bits, so the check below cannot fail the save for root.
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    const QString file = path("screenPara.xml");
    ASSERT_TRUE(writeBytes(file, "previous"));
    // Leaves read and search rights but removes write on the directory. The save must then fail
    // and keep the old bytes.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(saveScreenFile(file, list));
    // Restores write permission before the check, so QTemporaryDir can still remove the directory
    // even if the expectation fails.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(fileBytes(file), "previous");
}
