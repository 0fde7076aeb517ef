// Help > View help and System > Image editor: which manual opens, which editor starts and how.
#include "WindowFixture.h"

#include "EventLoopWaiter.h"
#include "ui/window/MainWindow.h"
#include "ui/window/StatusLine.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Takes the place of the desktop's browser for file links.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Registers this object for file: URLs, so opening a manual calls open() here instead of
    // starting the desktop browser. Qt finds the slot by the name "open", which is why it is
    // Q_INVOKABLE; the destructor removes the handler so later tests see the default behaviour.
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    Q_INVOKABLE void open(const QUrl& url) { opened.append(url.toLocalFile()); }
    QStringList opened;
};

// The locale variable the automatic language reads, set for one case.
class LocaleOverride {
public:
    // The old LC_ALL is saved whether or not a locale is given, and the destructor puts it back,
    // so each case in the table starts from the test's own environment.
    explicit LocaleOverride(const char* locale) : saved_(qgetenv("LC_ALL")) {
        if (locale)
            qputenv("LC_ALL", locale);
    }
    ~LocaleOverride() { qputenv("LC_ALL", saved_); }

private:
    QByteArray saved_;
};

// One help case: the manual folders to create and the manual expected to open for a language and
// locale.
struct HelpCase {
    int language;
    const char* locale; // LC_ALL for the case; null keeps the test's
    std::vector<const char*> manuals;
    const char* opened; // null: no manual for the language, msg11
};

// The cases with language 0 set LC_ALL, and the manual they expect follows it: zh_HK gets the
// zh_CN manual and de_DE gets en. The last case has only a zh_CN manual, so the language finds
// none and the status line must report it instead.
const HelpCase kHelp[] = {
    {3, "zh_CN.UTF-8", {"en", "zh_CN"}, "en"}, // a fixed language wins over a Chinese system
    {1, nullptr, {"en", "zh_CN"}, "zh_CN"},
    {2, nullptr, {"en", "zh_CN"}, "zh_CN"},
    {0, "zh_HK.UTF-8", {"en", "zh_CN"}, "zh_CN"},
    {0, "de_DE.UTF-8", {"en", "zh_CN"}, "en"},
    {8, nullptr, {"zh_CN"}, nullptr}, // the other manual does not stand in
};

TEST(ViewHelp, OpensTheManualOfTheLanguageInTheBrowserOrSaysItIsMissing) {
    for (const HelpCase& c : kHelp) {
        // The trace names the failing case, because every case runs inside this one test.
        SCOPED_TRACE("language " + std::to_string(c.language));
        const LocaleOverride locale(c.locale);
        WindowFolder folder(QStringLiteral("[App]\nlanguage=%1\n").arg(c.language));
        for (const char* manual : c.manuals) {
            const QString page =
                folder.file(QStringLiteral("manual/%1/index.html").arg(QLatin1String(manual)));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(page).absolutePath()));
            ASSERT_TRUE(writeTextFile(page, "<html></html>"));
        }
        ScriptedFileChooser files;
        auto w = folder.openWindow(files);
        // The recorder only has to exist before the trigger, since the help action hands the URL
        // to QDesktopServices at that point.
        UrlRecorder browser;
        w->action(Command::ViewHelp)->trigger();
        if (c.opened) {
            EXPECT_EQ(browser.opened,
                      QStringList{
                          folder.file(QStringLiteral("manual/%1/index.html").arg(QLatin1String(c.opened)))});
        } else {
            EXPECT_TRUE(browser.opened.isEmpty());
            EXPECT_EQ(w->statusLine()->statusText(), w->texts().message(StatusMessage::HelpMissing));
        }
    }
}

// The arguments reach the editor exactly as written: no shell expands or splits them.
TEST(ImageEditorCommand, StartsTheConfiguredEditorWithItsArgumentsAsWritten) {
    // The script writes each argument on a line of its own to a temporary file, then renames it to
    // seen.txt. The rename lets the polling below never read a half-written file.
    WindowFolder folder;
    const QString script = folder.file(QStringLiteral("editor.sh"));
    const QString seen = folder.file(QStringLiteral("seen.txt"));
    ASSERT_TRUE(writeTextFile(script, "#!/bin/sh\n"
                                      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                                      "mv \"$0.tmp\" \"$(dirname \"$0\")/seen.txt\"\n"));
    // Without the owner's execute bit the editor could not be started, and the test would time out
    // rather than compare arguments.
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(
        writeTextFile(folder.file(QStringLiteral("app.ini")),
                      "[App]\nlanguage=3\nimageEditor=\"" + script.toUtf8() + "\" $HOME \"a b;c\" *\n"));
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->action(Command::ImageEditor)->trigger();
    // The editor runs as a separate process, so the test processes events until its output
    // appears, for up to 20 seconds.
    ASSERT_TRUE(runEventsUntil([&] { return QFileInfo::exists(seen); }, 20s)) << "the editor never ran";
    EXPECT_EQ(readTextFile(seen), QByteArray("$HOME\na b;c\n*\n"));
}

// One failure case: the imageEditor setting (none for no setting at all) and the text key the
// status line must show.
struct FailureCase {
    const char* name;
    const char* setting; // "@" stands for the test's folder
    const char* key;     // the text shown, with the program (if any) and the settings file
};

const FailureCase kFailures[] = {
    {"NoneInstalled", nullptr, "noImageEditor"},
    {"ConfiguredOneMissing", "@/no-such-editor --new", "imageEditorFailed"},
};

TEST(ImageEditorCommand, SaysHowToSetOneWhenNoneCanBeStarted) {
    QTemporaryDir emptyPath;
    const QByteArray savedPath = qgetenv("PATH");
    // PATH points at an empty folder, so no editor installed on the system can be found and the
    // NoneInstalled case stays reliable.
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        WindowFolder folder;
        QByteArray ini = "[App]\nlanguage=3\n";
        QString program;
        if (c.setting) {
            QString setting = QString::fromLatin1(c.setting);
            // "@/" becomes the test folder's path, giving a program path that surely does not
            // exist.
            setting.replace(QStringLiteral("@/"), folder.path());
            // The first word of the setting is the program, which the failure message names.
            program = setting.section(u' ', 0, 0);
            ini += "imageEditor=" + setting.toUtf8() + '\n';
        }
        ASSERT_TRUE(writeTextFile(folder.file(QStringLiteral("app.ini")), ini));
        ScriptedFileChooser files;
        auto w = folder.openWindow(files);
        w->action(Command::ImageEditor)->trigger();
        // The noImageEditor text takes one argument, the settings file; imageEditorFailed takes
        // two, the program and then the settings file.
        QString expected = w->texts().lookup(QString::fromLatin1(c.key));
        expected = program.isEmpty() ? expected.arg(folder.file(QStringLiteral("app.ini")))
                                     : expected.arg(program, folder.file(QStringLiteral("app.ini")));
        // The status line holds the message after a tab, so the expected text gets the same
        // prefix.
        EXPECT_EQ(w->statusLine()->statusText(), u'\t' + expected);
    }
    qputenv("PATH", savedPath);
}

} // namespace

#include "HelpAndEditorTest.moc"
