// One editor per folder, with the real programs: a second start brings the open window to the
// front and ends, and dravikctl's command that writes the settings waits for the editor.
#include "DesktopFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace std::chrono_literals;

namespace {

using SingleEditorTest = DesktopFixture;

// The client area's background colour; counting it in a grab shows how much of the editor's client
// area is visible rather than covered.
const QRgb kClientBackground = qRgb(188, 197, 230);

int clientPixels(const QImage& window) {
    int count = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            count += window.pixel(x, y) == kClientBackground;
    return count;
}

TEST_F(SingleEditorTest, ASecondStartRaisesTheFirstWindowAndEndsAndSearchScreenWaits) {
    if (QStandardPaths::findExecutable(QStringLiteral("xlogo")).isEmpty())
        GTEST_SKIP() << "xlogo is not installed (Debian package x11-apps, installed by ./make.sh test)";
    ASSERT_NO_FATAL_FAILURE(startEditor());
    const QByteArray settings = readAll(path(QStringLiteral("app.ini")));

    // Another program's window over the editor's, as a person's desktop has them.
    QProcess cover;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display());
    cover.setProcessEnvironment(environment);
    cover.start(QStringLiteral("xlogo"), {});
    ASSERT_TRUE(cover.waitForStarted());
    const QString coverWindow = input().findWindow(QStringLiteral("xlogo"), 20s);
    ASSERT_FALSE(coverWindow.isEmpty());
    // xlogo is laid exactly over the editor's window rectangle, and the wait confirms that no
    // client background is left showing.
    ASSERT_TRUE(input().place(coverWindow, windowRect()));
    ASSERT_TRUE(waitFor([&] { return clientPixels(grabWindow()) == 0; }, 10s)) << "the editor is covered";

    // The second start uses the same copy of dravik in the test's folder as the first editor.
    EditorProcess second(path(QStringLiteral("dravik")), display());
    second.setRuntimeFolder(path(QStringLiteral("runtime")));
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(second.waitForExit(60s)) << "the second editor still runs\n" << second.errors().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << second.errors().toStdString();
    EXPECT_TRUE(editor().running());
    // More than 10000 client pixels means a large part of the editor is visible again above xlogo.
    EXPECT_TRUE(waitFor([&] { return clientPixels(grabWindow()) > 10000; }, 20s))
        << "the open editor did not come to the front\n"
        << seen();

    // The command-line companion on the same folder: search-screen refuses, reading runs.
    const QString dravikctl =
        QFileInfo(EditorProcess::builtExecutable()).absolutePath() + QStringLiteral("/dravikctl");
    // dravikctl gets the same runtime folder as the second start, and also the locale and leak
    // suppressions that EditorProcess gives dravik; DISPLAY is still set from the cover's
    // environment.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(
        QStringLiteral("LSAN_OPTIONS"),
        QStringLiteral("suppressions=" DRAVIK_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0"));
    QProcess cli;
    cli.setProcessEnvironment(environment);
    cli.start(dravikctl, {QStringLiteral("--home"), path(QString()), QStringLiteral("search-screen")});
    // The limit is generous because the companion may wait before it gives up on the open editor.
    ASSERT_TRUE(cli.waitForFinished(120000));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(cli.readAllStandardError().contains("The editor is open on"));
    // The refused command must not touch the settings: app.ini stays byte for byte as it was right
    // after the start.
    EXPECT_EQ(readAll(path(QStringLiteral("app.ini"))), settings);

    // xlogo is a separate process that does not end with the editor, so it is killed here.
    cover.kill();
    cover.waitForFinished(5000);
    closeEditor();
    EXPECT_EQ(editor().exitCode(), 0) << seen();
}

} // namespace
