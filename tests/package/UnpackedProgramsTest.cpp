// The programs of the unpacked package, run from wherever it was unpacked with a user's home in a
// temporary folder: they find their language files in share/dravik and keep the user's files in
// $XDG_DATA_HOME/dravik, or ~/.local/share/dravik, and nowhere else.
#include "PackageFixture.h"

#include "../desktop/XdoTool.h"
#include "../desktop/XvfbServer.h"
#include "EventLoopWaiter.h"
#include "app/AppVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

// A user's world in one temporary folder: home/, xdg/ (XDG_DATA_HOME when set), work/ (the
// current folder) and, apart, the caches and runtime files that Qt and fontconfig may write.
class UserWorld {
public:
    explicit UserWorld(bool xdgDataHome) {
        for (const char* f : {"home", "xdg", "work", "other/cache", "other/config", "other/runtime"})
            QDir().mkpath(dir_.filePath(QString::fromLatin1(f)));
        QFile::setPermissions(path("other/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("HOME"), path("home"));
        if (xdgDataHome)
            env_.insert(QStringLiteral("XDG_DATA_HOME"), path("xdg"));
        else
            env_.remove(QStringLiteral("XDG_DATA_HOME"));
        env_.insert(QStringLiteral("XDG_CACHE_HOME"), path("other/cache"));
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), path("other/config"));
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("other/runtime"));
        env_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env_.remove(QStringLiteral("LD_PRELOAD"));
        // No session bus: a desktop's D-Bus autolaunch (dbus-x11) would start one and write ~/.dbus/.
        env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        userFolder_ = xdgDataHome ? QStringLiteral("xdg/dravik") : QStringLiteral("home/.local/share/dravik");
    }
    QString path(const char* relative) const { return dir_.filePath(QString::fromLatin1(relative)); }
    const QProcessEnvironment& environment() const { return env_; }
    QProcessEnvironment& environment() { return env_; }
    // Relative to the world's folder.
    const QString& userFolder() const { return userFolder_; }
    // Everything in home/, xdg/ and work/, relative to the world's folder.
    QStringList userVisible() const {
        QStringList all;
        for (const char* f : {"home", "xdg", "work"}) {
            for (const QString& e : PackageFixture::treeOf(path(f)))
                all << QString::fromLatin1(f) + u'/' + e;
        }
        return all;
    }

private:
    QTemporaryDir dir_;
    QProcessEnvironment env_;
    QString userFolder_;
};

bool writeFile(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

using UnpackedPrograms = PackageFixture;

const QByteArray kProgram =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Records>\n"
    "<Program type=\"0\" name=\"hello\" check=\"1\" effect=\"0\" speed=\"1\" stay=\"0\" "
    "border=\"0\" borderColor=\"0\" borderSpeed=\"2\">\n"
    "<fileName>hello.rtf</fileName>\n<align>0</align>\n<yOffset>9</yOffset>\n"
    "<arabic>0</arabic>\n</Program>\n</Records>\n";

struct MessageCase {
    int language;
    const char* cannotConnect; // the status message for a missing sign, from the language file
};

const MessageCase kMessages[] = {{3, "Cannot connect to the sign"}, {1, "无法连接控制卡"}};

// dravikctl reads the settings and the text item's rich text from the user's folder and its
// messages from the installed language files, and writes nothing of its own.
TEST_F(UnpackedPrograms, DravikctlUsesTheUsersFilesAndTheInstalledLanguages) {
    for (const MessageCase& c : kMessages) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        UserWorld world(true);
        const QString user = world.path("xdg/dravik/");
        ASSERT_TRUE(
            writeFile(user + QStringLiteral("app.ini"),
                      QStringLiteral("[App]\nlanguage=%1\nport=21\nhostAddr=1\n").arg(c.language).toUtf8()));
        QFile rtf(QStringLiteral(DRAVIK_FIXTURES_DIR "/cli/home/data/hello.rtf"));
        ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
        ASSERT_TRUE(writeFile(user + QStringLiteral("data/hello.rtf"), rtf.readAll()));
        ASSERT_TRUE(writeFile(world.path("work/hello.xml"), kProgram));
        const QStringList before = world.userVisible();
        const QStringList installedBefore = treeOf(unpackedRoot());

        const QString dravikctl = unpacked(QStringLiteral("usr/bin/dravikctl"));
        const Run encode = run(dravikctl,
                               {QStringLiteral("encode"), QStringLiteral("hello.xml"), QStringLiteral("-o"),
                                QStringLiteral("-"), QStringLiteral("--geometry"), QStringLiteral("16x64")},
                               world.environment(), world.path("work"));
        ASSERT_EQ(encode.exitCode, 0) << encode.text();
        // The build's own dravikctl, told where the same files are, makes the same stream.
        QProcessEnvironment buildEnvironment = QProcessEnvironment::systemEnvironment();
        buildEnvironment.insert(
            QStringLiteral("LSAN_OPTIONS"),
            QStringLiteral("suppressions=" DRAVIK_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0"));
        const Run expected = run(QCoreApplication::applicationDirPath() + QStringLiteral("/../dravikctl"),
                                 {QStringLiteral("--home"), user, QStringLiteral("encode"),
                                  world.path("work/hello.xml"), QStringLiteral("-o"), QStringLiteral("-"),
                                  QStringLiteral("--geometry"), QStringLiteral("16x64")},
                                 buildEnvironment);
        ASSERT_EQ(expected.exitCode, 0) << expected.text();
        EXPECT_TRUE(encode.out == expected.out) << "the unpacked dravikctl made another stream";

        // No sign on this machine: the message comes from the installed language file.
        const Run clock =
            run(dravikctl, {QStringLiteral("check-time")}, world.environment(), world.path("work"));
        EXPECT_EQ(clock.exitCode, 1) << clock.text();
        EXPECT_TRUE(QString::fromUtf8(clock.err).startsWith(QString::fromUtf8(c.cannotConnect)))
            << clock.text();

        EXPECT_EQ(world.userVisible(), before);
        EXPECT_EQ(treeOf(unpackedRoot()), installedBefore);
    }
}

struct FolderCase {
    const char* name;
    bool xdgDataHome;
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

class UnpackedEditor : public PackageFixture, public ::testing::WithParamInterface<FolderCase> {};

// The editor's first start makes the user's files, its close writes them, all in the user's folder.
TEST_P(UnpackedEditor, StartsAndClosesWithTheUsersFilesInTheirFolderOnly) {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            << tool << " is missing (./make.sh test installs it)";
    }
    UserWorld world(GetParam().xdgDataHome);
    const QStringList installedBefore = treeOf(unpackedRoot());
    XvfbServer server;
    QString error;
    ASSERT_TRUE(server.start(20s, &error)) << error.toStdString();
    world.environment().insert(QStringLiteral("DISPLAY"), server.display());
    world.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    QProcess editor;
    editor.setProcessEnvironment(world.environment());
    editor.setWorkingDirectory(world.path("work"));
    editor.start(unpacked(QStringLiteral("usr/bin/dravik")), {});
    ASSERT_TRUE(editor.waitForStarted(20000)) << editor.errorString().toStdString();
    const XdoTool input(server.display());
    const QString window = input.findWindow(AppVersion::windowTitle(), 60s);
    ASSERT_FALSE(window.isEmpty()) << "no window\n" << editor.readAllStandardError().toStdString();
    // Keys reach the window once it is painted: its client area shows the window's own colour.
    const QRect area = input.geometry(window);
    const bool painted = runEventsUntil(
        [&] {
            QString ignored;
            const QImage screen = server.grab(&ignored);
            return !screen.isNull() &&
                   screen.pixel(area.right() - 10, area.center().y()) == qRgb(188, 197, 230);
        },
        30s);
    ASSERT_TRUE(painted) << "the window was never painted\n" << editor.readAllStandardError().toStdString();
    // Without a window manager, a click on the window's empty background gives it the keyboard.
    EXPECT_TRUE(input.click(window, QPoint(area.width() - 10, area.height() / 2)));
    EXPECT_TRUE(input.key(window, QStringLiteral("ctrl+q"), true));
    const bool ended = runEventsUntil([&] { return editor.state() == QProcess::NotRunning; }, 60s);
    if (!ended)
        editor.kill();
    ASSERT_TRUE(ended) << "dravik still runs after Ctrl+Q";
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();

    // The user's folder and what lies on the way to it; nothing in the current folder.
    QStringList expected;
    const QString user = world.userFolder();
    for (QString folder = QFileInfo(user).path();
         folder != QStringLiteral("home") && folder != QStringLiteral("xdg");
         folder = QFileInfo(folder).path())
        expected << folder + u'/';
    for (const char* f : {"/", "/app.ini", "/data/", "/screenPara.xml", "/user/", "/user/Default.xml"})
        expected << user + QString::fromLatin1(f);
    expected.sort();
    EXPECT_EQ(world.userVisible(), expected);
    EXPECT_EQ(treeOf(unpackedRoot()), installedBefore) << "the program wrote into its own folders";
}

INSTANTIATE_TEST_SUITE_P(Every, UnpackedEditor,
                         ::testing::Values(FolderCase{"XdgDataHome", true}, FolderCase{"HomeOnly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
