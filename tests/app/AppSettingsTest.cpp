/*
 * Tests how AppSettings loads an INI file kept in a temporary folder, falls back to first-start
 * values, repairs malformed entries and writes the file back. Each test gets a fresh folder
 * through the fixture. loadWith writes app.ini there and loads it, so a test states only the
 * file's content. The test then checks the fields, or the exact bytes saveSettings leaves on disk,
 * including when saving must fail.
 */
#include "app/AppSettings.h"
#include "base/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Returns a marker instead of an empty array when the file cannot be opened, so a missing file
// never equals an expected empty content.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// True only when the whole array was written, so a short write fails the caller's assertion
// instead of leaving a truncated file unnoticed.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class AppSettingsTest : public ::testing::Test {
protected:
    // A temporary folder that could not be made would send every path elsewhere, so each test
    // stops here first.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    // Loads with an "app.ini" of the given content.
    AppSettings loadWith(const QByteArray& ini) {
        EXPECT_TRUE(writeBytes(path("app.ini"), ini));
        AppSettings s;
        // Loading is pointed at the folder itself, which becomes the home of app.ini, data/ and
        // user/.
        s.loadSettings(dir.path());
        return s;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(AppSettingsTest, FirstRunTakesDefaultsCreatesFoldersAndWritesAllKeys) {
    AppSettings s;
    s.loadSettings(dir.path());
    const QString home = dir.path() + u'/';
    EXPECT_EQ(s.exeFolder, home);
    EXPECT_EQ(s.iniPath, home + "app.ini");
    EXPECT_EQ(s.dataFolder, home + "data/");
    EXPECT_EQ(s.programFolder, home + "user/");
    EXPECT_EQ(s.screenParaPath, home + "screenPara.xml");
    EXPECT_EQ(s.xmlFileName, home + "user/Default.xml");
    EXPECT_TRUE(QFileInfo(home + "data").isDir());
    EXPECT_TRUE(QFileInfo(home + "user").isDir());
    EXPECT_FALSE(QFileInfo::exists(s.iniPath)) << "loading never creates the settings file";

    EXPECT_EQ(s.language, 1);
    // The colour is held with its bytes in the reverse order of the written text: 0x0000FF here is
    // saved below as #FF0000.
    EXPECT_EQ(s.color, 0x0000FFu);
    EXPECT_EQ(s.font, "Arial");
    EXPECT_EQ(s.size, 3);
    EXPECT_EQ(s.accessCode, "888");
    EXPECT_EQ(s.screenPara, ScreenPara{});
    EXPECT_EQ(s.screenPara.max_buffer_size, 64);
    EXPECT_EQ(s.screenPara.port, 21);
    EXPECT_EQ(s.screenPara.height(), 16);
    EXPECT_EQ(s.screenPara.width(), 64);

    // Every key is written on the first save, in a fixed order with CRLF line ends. accessCode is
    // not among them.
    ASSERT_TRUE(s.saveSettings());
    const QByteArray expected = "[App]\r\n"
                                "language=1\r\n"
                                "xmlFileName=" +
                                (home + "user/Default.xml").toUtf8() +
                                "\r\n"
                                "font=Arial\r\n"
                                "color=#FF0000\r\n"
                                "size=3\r\n"
                                "max_buffer_size=64\r\n"
                                "hostAddr=0\r\n"
                                "port=21\r\n"
                                "addr=0\r\n"
                                "yIndex=2\r\n"
                                "xIndex=1\r\n"
                                "rgb=2\r\n"
                                "oe=0\r\n"
                                "polarity=0\r\n"
                                "bright=0\r\n"
                                "bat=1\r\n";
    EXPECT_EQ(fileBytes(s.iniPath), expected);
}

// A file a person wrote by hand holds a few keys; the others are those of a first start, so the
// card is still reached over USB with the usual screen.
TEST_F(AppSettingsTest, MissingKeysTakeTheFirstStartValues) {
    // Loading from a folder that does not exist gives the first-start values to compare against.
    const AppSettings first = [this] {
        AppSettings s;
        s.loadSettings(path("none"));
        return s;
    }();
    // A bare section, one known key, an unknown key and an empty file. Only language=3 changes
    // anything.
    for (const QByteArray& ini : {QByteArray("[App]\r\n"), QByteArray("[App]\nlanguage=3\n"),
                                  QByteArray("[App]\nimageEditor=\n"), QByteArray("")}) {
        const AppSettings s = loadWith(ini);
        EXPECT_EQ(s.language, ini.contains("language=3") ? 3 : first.language) << ini.constData();
        EXPECT_EQ(s.font, "Arial");
        EXPECT_EQ(s.color, 0x0000FFu);
        EXPECT_EQ(s.size, 3);
        EXPECT_EQ(s.accessCode, "888");
        EXPECT_EQ(s.screenPara, ScreenPara{}) << ini.constData();
        EXPECT_EQ(s.screenPara.port, 21);
        EXPECT_EQ(s.screenPara.height(), 16);
        EXPECT_EQ(s.screenPara.width(), 64);
    }
    // A key that is there but empty is what the person wrote.
    EXPECT_EQ(loadWith("[App]\nfont=\n").font, "");
}

TEST_F(AppSettingsTest, AnInstalledFirstStartFollowsTheDesktopLanguage) {
    AppFolders installed = AppFolders::portable(dir.path());
    installed.installed = true;
    AppSettings s;
    s.loadSettings(installed);
    EXPECT_EQ(s.language, 0);
    ASSERT_TRUE(writeBytes(path("app.ini"), "[App]\nfont=Arial\n"));
    s.loadSettings(installed);
    EXPECT_EQ(s.language, 0) << "a missing key in an installed layout follows the desktop too";
    ASSERT_TRUE(writeBytes(path("app.ini"), "[App]\nlanguage=5\n"));
    s.loadSettings(installed);
    EXPECT_EQ(s.language, 5);
}

TEST_F(AppSettingsTest, ValuesAreReadAsStored) {
    ASSERT_TRUE(writeBytes(path("kept.xml"), "<x/>"));
    const AppSettings s = loadWith("[App]\n"
                                   "language=-3\n"
                                   "xmlFileName=" +
                                   path("kept.xml").toUtf8() +
                                   "\n"
                                   "font=" +
                                   QByteArray(1500, 'f') +
                                   "\n"
                                   "color=#0a0B0C\n"
                                   "size=abc\n"
                                   "max_buffer_size=100000\n"
                                   "hostAddr=255\n"
                                   "port=300\n"
                                   "addr=-1\n"
                                   "yIndex=7\n"
                                   "xIndex=21\n"
                                   "accessCode=012\n");
    EXPECT_EQ(s.language, -3);
    EXPECT_EQ(s.xmlFileName, path("kept.xml"));
    EXPECT_EQ(s.font, QString(1023, u'f'));
    // #0a0B0C is read without regard to case and reversed: the bytes 0a, 0B, 0C become 0x0C0B0A.
    EXPECT_EQ(s.color, 0x0C0B0Au);
    // A size that is not a number reads as 0, not as the default 3.
    EXPECT_EQ(s.size, 0);
    EXPECT_EQ(s.screenPara.max_buffer_size, 100000);
    EXPECT_EQ(s.screenPara.hostAddr, 255);
    // Port and addr keep only their low byte: 300 - 256 = 44, and -1 becomes 255.
    EXPECT_EQ(s.screenPara.port, 44);
    EXPECT_EQ(s.screenPara.addr, 255);
    EXPECT_EQ(s.screenPara.yIndex, 7);
    EXPECT_EQ(s.screenPara.height(), 16) << "an index past the height table must not read past it";
    EXPECT_EQ(s.screenPara.width(), 24 * 16);
    EXPECT_EQ(s.accessCode, "012");
}

TEST_F(AppSettingsTest, MalformedColourAndAccessCodeFallBack) {
    // #F00, "red" and an empty value fall back to the default 0x0000FF. #1234567 takes its first
    // six digits, 12 34 56, and reverses them to 0x563412.
    const std::vector<std::pair<QByteArray, std::uint32_t>> colours = {
        {"#FF0000", 0x0000FF}, {"#00FF80", 0x80FF00}, {"#F00", 0x0000FF},
        {"red", 0x0000FF},     {"", 0x0000FF},        {"#1234567", 0x563412},
    };
    for (const auto& [text, expected] : colours)
        EXPECT_EQ(loadWith("[App]\ncolor=" + text + "\n").color, expected) << text.constData();
    // Only a code of exactly three digits is kept, as "012" was above. Each of these falls back to
    // 888.
    for (const char* code : {"", "12", "1234", "12a", " 88 8"})
        EXPECT_EQ(loadWith(QByteArray("[App]\naccessCode=") + code + "\n").accessCode, "888") << code;
}

TEST_F(AppSettingsTest, MissingProgramFileFallsBackToTheUserFolder) {
    // A deleted file, an empty name and a name that is a folder all fall back to Default.xml in
    // the user folder.
    for (const QByteArray& name : {path("deleted.xml").toUtf8(), QByteArray(), dir.path().toUtf8()})
        EXPECT_EQ(loadWith("[App]\nxmlFileName=" + name + "\n").xmlFileName, path("user/Default.xml"))
            << name.constData();
}

TEST_F(AppSettingsTest, SaveKeepsOtherKeysAndSectionsAndTheAccessCode) {
    // The section is written [app], unlike [App], and sits between a comment, other sections and
    // an unknown key.
    AppSettings s = loadWith("; my sign\r\n"
                             "[Window]\r\n"
                             "x=10\r\n"
                             "[app]\r\n"
                             "port=300\r\n"
                             "accessCode=123\r\n"
                             "extra=keep\r\n"
                             "\r\n"
                             "[Later]\r\n"
                             "y=2\r\n");
    // accessCode changes here, but the file keeps 123, since saving does not write that key.
    s.accessCode = "999";
    s.language = 4;
    s.color = 0x00FF00;
    s.xmlFileName = "/home/me/user/sign one.xml";
    s.screenPara.port = 21;
    ASSERT_TRUE(s.saveSettings());
    // Existing keys are rewritten in place, as port is. New keys are appended after the section's
    // last key and before its blank line, and the rest of the file is left as it was.
    EXPECT_EQ(fileBytes(s.iniPath), QByteArray("; my sign\r\n"
                                               "[Window]\r\n"
                                               "x=10\r\n"
                                               "[app]\r\n"
                                               "port=21\r\n"
                                               "accessCode=123\r\n"
                                               "extra=keep\r\n"
                                               "language=4\r\n"
                                               "xmlFileName=/home/me/user/sign one.xml\r\n"
                                               "font=Arial\r\n"
                                               "color=#00FF00\r\n"
                                               "size=3\r\n"
                                               "max_buffer_size=64\r\n"
                                               "hostAddr=0\r\n"
                                               "addr=0\r\n"
                                               "yIndex=2\r\n"
                                               "xIndex=1\r\n"
                                               "rgb=2\r\n"
                                               "oe=0\r\n"
                                               "polarity=0\r\n"
                                               "bright=0\r\n"
                                               "bat=1\r\n"
                                               "\r\n"
                                               "[Later]\r\n"
                                               "y=2\r\n"));
}

TEST_F(AppSettingsTest, FailedSaveLeavesThePreviousFile) {
    // A settings file we could not read is never replaced.
    const QByteArray huge = "[Other]\nk=v\n" + QByteArray(IniFile::kMaxSize, ';');
    AppSettings s = loadWith(huge);
    EXPECT_EQ(s.font, "Arial") << "an unreadable file counts as one without keys";
    // The file's content was never read, so saving is refused rather than replacing the [Other]
    // section with defaults.
    EXPECT_FALSE(s.saveSettings());
    EXPECT_EQ(fileBytes(s.iniPath), huge);

    // A home whose path runs through a regular file cannot be written at all.
    ASSERT_TRUE(writeBytes(path("plain"), "x"));
    AppSettings blocked;
    // The home path runs through a regular file, so neither folders nor the ini file can be made.
    // Loading still gives the defaults.
    blocked.loadSettings(path("plain"));
    EXPECT_EQ(blocked.language, 1);
    EXPECT_FALSE(blocked.saveSettings());
}

TEST_F(AppSettingsTest, ReadOnlyFolderKeepsThePreviousFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root";
    const QByteArray before = "[App]\r\nlanguage=2\r\n";
    AppSettings readOnly = loadWith(before);
    // The owner may read and enter the folder but not write to it, so nothing new can be created
    // beside app.ini.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    readOnly.language = 5;
    EXPECT_FALSE(readOnly.saveSettings());
    // Write permission is given back before the check and before the temporary folder removes
    // itself.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The refused save leaves language=2 on disk.
    EXPECT_EQ(fileBytes(readOnly.iniPath), before);
}
