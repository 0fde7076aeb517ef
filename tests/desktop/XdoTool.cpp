/*
 * Drives xdotool on the display given at construction, one child process per call. run is the
 * shared path: it sets DISPLAY, waits up to a limit, kills a hung process, and turns a timeout or
 * a non-zero exit into a non-fatal gtest failure carrying the command line and xdotool's standard
 * error; standard output is handed back only when asked for. The public calls only build argument
 * lists for it, except click, which first goes through geometry to turn window coordinates into
 * screen ones.
 */
#include "XdoTool.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Bound for every command except findWindow, whose caller picks its own wait.
constexpr std::chrono::milliseconds kCommandLimit{10000};

} // namespace

bool XdoTool::run(const QStringList& args, std::chrono::milliseconds limit, QByteArray* out,
                  bool windowMayVanish) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), args);
    const QString command = QStringLiteral("xdotool ") + args.join(u' ');
    // A hung xdotool is killed and given up to 5 s more, so the QProcess is not destroyed while it
    // is still running.
    if (!process.waitForFinished(static_cast<int>(limit.count()))) {
        process.kill();
        process.waitForFinished(5000);
        // ADD_FAILURE does not abort the test; the caller still gets false and decides what to do
        // next.
        ADD_FAILURE() << command.toStdString() << " did not end within " << limit.count() << " ms";
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QByteArray errors = process.readAllStandardError();
        // When keys close the window, xdotool can report BadWindow for the vanished window; that
        // counts as success, and out is not filled.
        if (windowMayVanish && errors.contains("BadWindow"))
            return true;
        ADD_FAILURE() << command.toStdString() << " failed: " << errors.toStdString();
        return false;
    }
    // out stays untouched on every failure path and on the vanished-window path.
    if (out)
        *out = process.readAllStandardOutput();
    return true;
}

QString XdoTool::findWindow(const QString& title, std::chrono::milliseconds limit) const {
    QByteArray out;
    // --sync waits until a window matches; the limit bounds the wait.
    if (!run({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
              QStringLiteral("--name"), title},
             limit, &out))
        return {};
    // search prints one id per line when several windows match, and the first is taken; empty
    // output still splits into one empty element, so front() always has something to read.
    const QList<QByteArray> ids = out.trimmed().split('\n');
    return QString::fromLatin1(ids.front().trimmed());
}

QRect XdoTool::geometry(const QString& window) const {
    QByteArray out;
    if (!run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, kCommandLimit, &out))
        return {};
    // Lines such as "X=262", "WIDTH=755".
    int x = 0, y = 0, width = 0, height = 0;
    // Keys that never appear stay 0, so missing WIDTH or HEIGHT yields an empty rectangle; the
    // trailing empty line and any line without exactly one '=' are skipped.
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2)
            continue;
        const int value = pair[1].toInt();
        if (pair[0] == "X")
            x = value;
        else if (pair[0] == "Y")
            y = value;
        else if (pair[0] == "WIDTH")
            width = value;
        else if (pair[0] == "HEIGHT")
            height = value;
    }
    return {x, y, width, height};
}

bool XdoTool::click(const QString& window, QPoint at) const {
    // On the screen's coordinates: under a window manager the window sits inside its frame, and
    // a move relative to the window would land relative to the frame.
    const QRect place = geometry(window);
    // Empty means the lookup failed, already reported by run, or the window has no size.
    if (place.isEmpty())
        return false;
    // Example: a window at (262, 40) clicked at (10, 5) moves the pointer to (272, 45).
    const QPoint onScreen = place.topLeft() + at;
    return run({QStringLiteral("mousemove"), QString::number(onScreen.x()), QString::number(onScreen.y()),
                QStringLiteral("click"), QStringLiteral("1")},
               kCommandLimit, nullptr);
}

bool XdoTool::key(const QString& window, const QString& keys, bool closes) const {
    // closes is passed on as windowMayVanish.
    return run({QStringLiteral("key"), QStringLiteral("--window"), window, keys}, kCommandLimit, nullptr,
               closes);
}

bool XdoTool::place(const QString& window, QRect area) const {
    // The resize runs only when the move succeeded; --sync makes each command wait until the
    // window has actually moved or resized.
    return run({QStringLiteral("windowmove"), QStringLiteral("--sync"), window, QString::number(area.x()),
                QString::number(area.y())},
               kCommandLimit, nullptr) &&
           run({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QString::number(area.width()),
                QString::number(area.height())},
               kCommandLimit, nullptr);
}

bool XdoTool::type(const QString& window, const QString& text) const {
    // With a 40 ms gap between keys and the 10 s limit, text of about 250 keys or more runs into
    // the limit.
    return run({QStringLiteral("type"), QStringLiteral("--window"), window, QStringLiteral("--delay"),
                QStringLiteral("40"), text},
               kCommandLimit, nullptr);
}
