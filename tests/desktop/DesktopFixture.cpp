/*
 * Prepares a throwaway home folder, a virtual X server and optionally a window manager, then
 * starts the editor in them and drives it as a person would. SetUp fills the folder with the built
 * executable, its language files, a settings file, a saved one-item program and a private runtime
 * folder; startEditor launches the editor with the simulated card's values, waits for its window
 * and for its first paint, and measures where the client area begins. The clicking helpers place
 * points relative to that measured top, and seen() appends the editor's stderr and the card's
 * frame log to every failure message.
 */
#include "DesktopFixture.h"

#include "EventLoopWaiter.h"
#include "app/AppVersion.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Under the sanitizers on a busy two-core machine the editor takes seconds to start.
constexpr std::chrono::milliseconds kStartLimit = 60s;
// Limits for the first paint after the window appears and for the exit after Ctrl+Q.
constexpr std::chrono::milliseconds kPaintLimit = 20s;
constexpr std::chrono::milliseconds kExitLimit = 60s;
// The client area's background; the menu bar above it is drawn in the style's colours.
const QRgb kClientBackground = qRgb(188, 197, 230);
// The toolbar's buttons start this far below the client area's top and are this tall.
constexpr int kToolTop = 2;
// A Tool's value is its button's left edge; the width and height give the button's centre.
constexpr int kToolWidth = 64;
constexpr int kToolHeight = 36;

// Written as app.ini; startEditor makes the simulated card answer host address 1, as set here.
const char* const kSettings = "[App]\n"
                              "language=3\n"
                              "port=21\n"
                              "hostAddr=1\n"
                              "addr=1\n"
                              "yIndex=2\n"
                              "xIndex=1\n"
                              "rgb=1\n";

// An ASSERT here returns only from this call, so SetUp wraps it in ASSERT_NO_FATAL_FAILURE to stop
// as well.
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            ASSERT_TRUE(QFile::copy(entry.filePath(), target)) << target.toStdString();
    }
}

// The parent folder is made first, since QFile does not create missing folders.
void writeFile(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
    ASSERT_EQ(out.write(bytes), bytes.size());
}

// The row where the client area's background begins in a column of the window, or -1.
int clientTopIn(const QImage& window) {
    // Ten pixels from the right edge, clear of the toolbar and item panel; only the upper half is
    // scanned, and -1 means the background has not been painted there yet.
    const int x = window.width() - 10; // right of the toolbar and the item panel
    for (int y = 0; y < window.height() / 2; ++y) {
        if (window.pixel(x, y) == kClientBackground)
            return y;
    }
    return -1;
}

} // namespace

// A missing tool skips the test rather than failing it.
void DesktopFixture::SetUp() {
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed: the desktop tests need Xvfb and xdotool "
                         << "(Debian packages xvfb and xdotool, installed by ./make.sh test)";
    }
    ASSERT_TRUE(folder_.isValid());
    const QString built = EditorProcess::builtExecutable();
    ASSERT_TRUE(QFileInfo::exists(built)) << built.toStdString() << " is missing: build the dravik target";
    // A hard link is cheap; the copy serves where the temporary folder is on another file system.
    const QString executable = path(QStringLiteral("dravik"));
    // ::link fails where the two paths are on different file systems; the copy then takes its
    // place.
    if (::link(QFile::encodeName(built).constData(), QFile::encodeName(executable).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(built, executable)) << executable.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(copyTree(QFileInfo(built).absolutePath() + QStringLiteral("/language"),
                                     path(QStringLiteral("language"))));
    ASSERT_NO_FATAL_FAILURE(writeFile(path(QStringLiteral("app.ini")), kSettings));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("data"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_FIXTURES_DIR "/cli/home/data/hello.rtf"),
                            path(QStringLiteral("data/hello.rtf"))));

    // The program the editor opens: one text item with red and green text.
    ProgramList program;
    // The item names hello.rtf, the file copied into data above.
    ProgramItem& hello = program.createItem(ItemType::Text);
    hello.name = QStringLiteral("Hello");
    hello.textDetail()->fileName = QStringLiteral("hello.rtf");
    QDir().mkpath(path(QStringLiteral("user")));
    ASSERT_TRUE(saveProgram(programFile(), program));

    const QString runtime = path(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Owner-only permissions, as Qt expects of a runtime folder and warns about otherwise.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    server_ = std::make_unique<XvfbServer>();
    QString error;
    ASSERT_TRUE(server_->start(20s, &error)) << error.toStdString();
    input_ = std::make_unique<XdoTool>(server_->display());
    // Only tests that ask for a window manager start one; without it windowFrame() stays empty.
    if (underWindowManager()) {
        if (!WindowManager::installed())
            GTEST_SKIP() << "openbox or xprop is not installed (Debian packages openbox and x11-utils, "
                         << "installed by ./make.sh test)";
        manager_ = std::make_unique<WindowManager>();
        ASSERT_TRUE(manager_->start(server_->display(), path(QStringLiteral("wm")), 20s, &error))
            << error.toStdString();
    }
}

QRect DesktopFixture::screenRect() const {
    return QRect(0, 0, XvfbServer::kWidth, XvfbServer::kHeight);
}

QMargins DesktopFixture::windowFrame() const {
    // No margins without a window manager or before the window is found.
    return manager_ && !window_.isEmpty() ? WindowManager::frameOf(display(), window_) : QMargins();
}

void DesktopFixture::startEditor(const std::vector<std::pair<QString, QString>>& card) {
    editor_ = std::make_unique<EditorProcess>(path(QStringLiteral("dravik")), server_->display());
    editor_->setRuntimeFolder(path(QStringLiteral("runtime")));
    // The card answers the host address of app.ini and reports the screen app.ini names.
    editor_->card(QStringLiteral("ADDR"), QStringLiteral("1"));
    editor_->card(QStringLiteral("HEIGHT"), QString::number(kRows));
    editor_->card(QStringLiteral("WIDTH"), QString::number(kColumns));
    editor_->card(QStringLiteral("RGB"), QStringLiteral("1"));
    editor_->card(QStringLiteral("STATE"), cardState());
    editor_->card(QStringLiteral("LOG"), cardLog());
    for (const auto& [name, value] : card)
        editor_->card(name, value);
    ASSERT_TRUE(editor_->start()) << "dravik did not start\n" << seen();

    // Waits up to the start limit for a window with the editor's title; an empty id means none
    // appeared.
    window_ = input_->findWindow(AppVersion::windowTitle(), kStartLimit);
    ASSERT_FALSE(window_.isEmpty()) << "no window titled " << AppVersion::windowTitle().toStdString()
                                    << " appeared\n"
                                    << seen();
    windowRect_ = input_->geometry(window_);
    ASSERT_FALSE(windowRect_.isEmpty()) << seen();
    if (manager_) {
        // The window manager places it where the person can reach all of it, title bar included.
        const QRect framed = windowRect_.marginsAdded(windowFrame());
        // EXPECT rather than ASSERT: a window partly off screen is reported, but the test still
        // goes on.
        EXPECT_TRUE(screenRect().contains(framed))
            << "the framed window at " << framed.x() << "," << framed.y() << " (" << framed.width() << " x "
            << framed.height() << ") is partly off the " << screenRect().width() << " x "
            << screenRect().height() << " screen";
    }

    // Mapped is not yet painted: wait until the client area shows its background below the menus.
    const bool painted = waitFor(
        [&] {
            // Each try grabs a fresh image and records the client top as it goes, so clientTop_
            // holds the last measurement when the wait ends.
            const QImage shot = grabWindow();
            clientTop_ = shot.isNull() ? -1 : clientTopIn(shot);
            return clientTop_ >= 0;
        },
        kPaintLimit);
    if (!painted) {
        // The screenshot is named after the test and saved beside the test executable, and the
        // failure message names the file.
        const QString name =
            QStringLiteral("desktop-%1-unpainted.png")
                .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        screenshot(name);
        FAIL() << "the window at " << windowRect_.x() << "," << windowRect_.y() << " (" << windowRect_.width()
               << " x " << windowRect_.height() << ") never showed its client area (see "
               << name.toStdString() << ")\n"
               << seen();
    }
}

QString DesktopFixture::display() const {
    return server_ ? server_->display() : QString();
}

void DesktopFixture::click(Tool tool) {
    // With the client area's top measured at 30, the centre row is 30 + 2 + 18 = 50; the column is
    // the tool's left edge plus 32.
    const QPoint centre(static_cast<int>(tool) + kToolWidth / 2, clientTop_ + kToolTop + kToolHeight / 2);
    EXPECT_TRUE(input_->click(window_, centre)) << seen();
}

void DesktopFixture::clickClient(QPoint at) {
    // Client points are moved down by the measured top; clickWindow takes window coordinates
    // unchanged.
    EXPECT_TRUE(input_->click(window_, at + QPoint(0, clientTop_))) << seen();
}

void DesktopFixture::clickWindow(QPoint at) {
    EXPECT_TRUE(input_->click(window_, at)) << seen();
}

void DesktopFixture::type(const QString& text) {
    EXPECT_TRUE(input_->type(window_, text)) << seen();
}

void DesktopFixture::press(const QString& keys) {
    EXPECT_TRUE(input_->key(window_, keys)) << seen();
}

void DesktopFixture::addSettings(const QByteArray& lines) {
    QFile ini(path(QStringLiteral("app.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append)) << ini.fileName().toStdString();
    ASSERT_EQ(ini.write(lines), lines.size());
}

void DesktopFixture::closeEditor() {
    EXPECT_TRUE(input_->key(window_, QStringLiteral("ctrl+q"), true)) << seen();
    EXPECT_TRUE(editor_->waitForExit(kExitLimit))
        << "dravik still runs " << kExitLimit.count() << " ms after Ctrl+Q\n"
        << seen();
}

bool DesktopFixture::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    return runEventsUntil(condition, limit);
}

QImage DesktopFixture::grabWindow() {
    QString error;
    // The whole screen is grabbed and then cut to the window rectangle measured in startEditor.
    const QImage screen = server_->grab(&error);
    if (screen.isNull()) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    return screen.copy(windowRect_);
}

QImage DesktopFixture::grabClient(QRect area) {
    const QImage window = grabWindow();
    // `area` is given relative to the client area, so it is moved down by the measured top first.
    return window.isNull() ? QImage() : window.copy(area.translated(0, clientTop_));
}

QImage DesktopFixture::screenshot(const QString& name) {
    const QImage window = grabWindow();
    if (window.isNull())
        return {};
    const QString file = QCoreApplication::applicationDirPath() + u'/' + name;
    EXPECT_TRUE(window.save(file, "PNG")) << file.toStdString();
    return window;
}

QStringList DesktopFixture::loggedFrames(std::uint8_t command) const {
    QFile log(cardLog());
    QStringList out;
    if (!log.open(QIODevice::ReadOnly))
        return out;
    // The command as two lowercase hex digits; each byte of the frame's hex text takes two digits,
    // so mid(2, 2) is the second byte.
    const QString code = QStringLiteral("%1").arg(command, 2, 16, QLatin1Char('0'));
    for (const QByteArray& line : log.readAll().split('\n')) {
        // "<ms> <128 hex digits> accepted": the command is the frame's second byte.
        const QStringList fields = QString::fromLatin1(line).split(u' ');
        // Lines with fewer than three fields, such as the empty one after the last newline, are
        // skipped.
        if (fields.size() >= 3 && fields[1].mid(2, 2) == code)
            out << QString::fromLatin1(line);
    }
    return out;
}

std::string DesktopFixture::seen() {
    QString text;
    if (editor_)
        text += QStringLiteral("dravik's stderr:\n") + editor_->errors() + u'\n';
    QFile log(cardLog());
    if (!log.open(QIODevice::ReadOnly)) {
        text += QStringLiteral("the card logged no frame\n");
        return text.toStdString();
    }
    // trimmed() drops the final newline, so it does not count as one more frame.
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    text += QStringLiteral("the card logged %1 frames, %2 of them program blocks; the last:\n")
                .arg(lines.size())
                .arg(loggedFrames(kProgramBlock).size());
    // Only the last three logged frames are quoted.
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - 3); i < lines.size(); ++i)
        text += QString::fromLatin1(lines[i]) + u'\n';
    return text.toStdString();
}

QByteArray DesktopFixture::dravikctl(const QStringList& args) {
    const QString program =
        QFileInfo(EditorProcess::builtExecutable()).absolutePath() + QStringLiteral("/dravikctl");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No session bus for the child, and the leak checker reads the project's suppressions.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.insert(
        QStringLiteral("LSAN_OPTIONS"),
        QStringLiteral("suppressions=" DRAVIK_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0"));
    process.setProcessEnvironment(environment);
    process.start(program, QStringList{QStringLiteral("--home"), folder_.path()} + args);
    // A timeout, a crash or a nonzero exit code all count as failure: the process is killed, the
    // failure carries its stderr, and the caller gets an empty array.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        ADD_FAILURE() << program.toStdString() << ' ' << args.join(u' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

QByteArray DesktopFixture::readAll(const QString& file) {
    QFile in(file);
    // A file that cannot be opened is reported and gives an empty array.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    return in.readAll();
}
