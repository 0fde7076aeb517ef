// Which layout a program finds itself in, and where the settings then read and make the user's
// files.
#include "app/AppFolders.h"
#include "app/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    std::vector<const char*> folders; // made below the test's root before the layout is chosen
    const char* exe;                  // the executable's folder, below the root
    const char* xdgDataHome;          // "@" stands for the root; empty: unset
    bool installed;
    const char* share; // expected, below the root
    const char* user;  // expected, below the root
};

const LayoutCase kLayouts[] = {
    {"BuildFolder", {"build/language"}, "build", "@/xdg", false, "build/", "build/"},
    {"Prefix",
     {"usr/bin", "usr/share/dravik/language"},
     "usr/bin",
     "@/xdg",
     true,
     "usr/share/dravik/",
     "xdg/dravik/"},
    {"PrefixWithoutXdg",
     {"usr/bin", "usr/share/dravik/language"},
     "usr/bin",
     "",
     true,
     "usr/share/dravik/",
     "home/.local/share/dravik/"},
    // XDG base directory rules: a relative XDG_DATA_HOME is ignored.
    {"PrefixWithRelativeXdg",
     {"usr/bin", "usr/share/dravik/language"},
     "usr/bin",
     "xdg",
     true,
     "usr/share/dravik/",
     "home/.local/share/dravik/"},
    // Language files beside the executable win over a share folder next to it.
    {"CopiedIntoABin",
     {"opt/bin/language", "opt/share/dravik/language"},
     "opt/bin",
     "@/xdg",
     false,
     "opt/bin/",
     "opt/bin/"},
    // An executable copied alone keeps its files beside itself, as it always did.
    {"Alone", {"tools"}, "tools", "@/xdg", false, "tools/", "tools/"},
    {"ShareWithoutLanguages",
     {"usr/bin", "usr/share/dravik/manual"},
     "usr/bin",
     "@/xdg",
     false,
     "usr/bin/",
     "usr/bin/"},
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ChoosesTheFoldersOfTheLayoutFound) {
    const LayoutCase& c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = QDir(root.path()).canonicalPath() + u'/';
    for (const char* folder : c.folders)
        ASSERT_TRUE(QDir().mkpath(r + QString::fromLatin1(folder)));
    QString xdg = QString::fromLatin1(c.xdgDataHome);
    xdg.replace(QStringLiteral("@/"), r);

    const AppFolders f =
        AppFolders::forExecutable(r + QString::fromLatin1(c.exe), xdg, r + QStringLiteral("home"));
    EXPECT_EQ(f.installed, c.installed);
    EXPECT_EQ(f.exeFolder, r + QString::fromLatin1(c.exe) + u'/');
    EXPECT_EQ(f.shareFolder, r + QString::fromLatin1(c.share));
    EXPECT_EQ(f.userFolder, r + QString::fromLatin1(c.user));
}

INSTANTIATE_TEST_SUITE_P(Every, Layout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Everything the settings make and name lies in the user's folder, which a first start creates
// with its parents and keeps private; the read-only folders stay untouched.
TEST(InstalledSettings, FirstStartMakesTheUsersFolderAndNothingElse) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path() + u'/';
    ASSERT_TRUE(QDir().mkpath(r + QStringLiteral("usr/bin")));
    ASSERT_TRUE(QDir().mkpath(r + QStringLiteral("usr/share/dravik/language")));
    const AppFolders folders =
        AppFolders::forExecutable(r + QStringLiteral("usr/bin"), QString(), r + QStringLiteral("home"));
    ASSERT_TRUE(folders.installed);

    AppSettings s;
    s.loadSettings(folders);
    const QString user = r + QStringLiteral("home/.local/share/dravik/");
    EXPECT_EQ(s.exeFolder, r + QStringLiteral("usr/bin/"));
    EXPECT_EQ(s.shareFolder, r + QStringLiteral("usr/share/dravik/"));
    EXPECT_EQ(s.userFolder, user);
    EXPECT_EQ(s.iniPath, user + QStringLiteral("app.ini"));
    EXPECT_EQ(s.screenParaPath, user + QStringLiteral("screenPara.xml"));
    EXPECT_EQ(s.dataFolder, user + QStringLiteral("data/"));
    EXPECT_EQ(s.programFolder, user + QStringLiteral("user/"));
    EXPECT_EQ(s.xmlFileName, user + QStringLiteral("user/Default.xml"));
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("data")).isDir());
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("user")).isDir());
    EXPECT_EQ(QFileInfo(user).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                               QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions())
        << "the user's folder is private";
    ASSERT_TRUE(s.saveSettings());
    EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("app.ini")));
    EXPECT_EQ(QDir(r + QStringLiteral("usr/bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(QDir(r + QStringLiteral("usr/share/dravik")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("language")});
}

// dravikctl only reads: a command that stores a setting before the editor ever ran still finds a
// folder to write into.
TEST(InstalledSettings, SavingWithoutTheFoldersMakesTheUsersFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    AppFolders folders;
    folders.userFolder = root.path() + QStringLiteral("/xdg/dravik/");
    folders.exeFolder = folders.shareFolder = root.path() + QStringLiteral("/bin/");
    AppSettings s;
    s.loadSettings(folders, false);
    EXPECT_FALSE(QFileInfo::exists(folders.userFolder)) << "loading for the command line makes no folder";
    ASSERT_TRUE(s.saveSettings());
    EXPECT_TRUE(QFileInfo(folders.userFolder + QStringLiteral("app.ini")).isFile());
}

} // namespace
