/*
 * Runs openbox as a child process on a given X display and reads window-manager properties with
 * xprop. start builds an environment that moves the manager's home, config and cache into a given
 * directory and keeps it off the session bus, then launches openbox and polls the root window's
 * _NET_SUPPORTING_WM_CHECK through rootProperty until it names a window. frameOf reads one
 * window's _NET_FRAME_EXTENTS and turns the four numbers into margins. installed lets a test skip
 * when either tool is missing from PATH.
 */
#include "WindowManager.h"

#include "EventLoopWaiter.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

// Terminates first, then kills if openbox has not ended after 5 s, so the object going out of
// scope never leaves openbox attached to the display.
WindowManager::~WindowManager() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

bool WindowManager::installed() {
    return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty();
}

// Returns only xprop's standard output; on a 5 s timeout xprop is killed and an empty array comes
// back, which the caller reads as the property being absent.
QByteArray WindowManager::rootProperty(const QString& display, const QString& property) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-display"), display, QStringLiteral("-root"), property});
    if (!xprop.waitForFinished(5000)) {
        xprop.kill();
        xprop.waitForFinished(1000);
        return {};
    }
    return xprop.readAllStandardOutput();
}

bool WindowManager::start(const QString& display, const QString& home, std::chrono::milliseconds limit,
                          QString* error) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    // An address with the disabled transport, so openbox does not reach the host's session bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    process_.setProcessEnvironment(environment);
    // Merged channels let readAll in the retry path report whatever openbox printed on either
    // stream.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // openbox now and then gives up on a display that has just come up; a second start takes it.
    constexpr int kAttempts = 3;
    // Each attempt reuses process_; the loop goes round only when openbox has exited on its own,
    // and error keeps the reason from the latest attempt.
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // A process that cannot even launch will not launch on a retry either, so this returns at
        // once.
        if (!process_.waitForStarted(5000)) {
            *error = QStringLiteral("openbox did not start: ") + process_.errorString();
            return false;
        }
        // A window manager announces itself on the root window once it has taken the screen.
        const bool managing = runEventsUntil(
            [&] {
                // Both must hold on every check: the process is still up and the root property
                // names a window; xprop runs anew on each evaluation.
                return process_.state() == QProcess::Running &&
                       rootProperty(display, QStringLiteral("_NET_SUPPORTING_WM_CHECK"))
                           .contains("window id");
            },
            limit);
        if (managing)
            return true;
        // Still running after the limit is not the early exit the retries are for; openbox is left
        // running for the destructor to stop.
        if (process_.state() == QProcess::Running) {
            *error = QStringLiteral("openbox never took the screen");
            return false;
        }
        *error =
            QStringLiteral("openbox ended at start: ") + QString::fromLocal8Bit(process_.readAll()).trimmed();
    }
    // Reached only when all three attempts ended with openbox exiting.
    return false;
}

QMargins WindowManager::frameOf(const QString& display, const QString& window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-display"), display, QStringLiteral("-id"), window,
                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!xprop.waitForFinished(5000)) {
        xprop.kill();
        xprop.waitForFinished(1000);
        return {};
    }
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                                          .match(QString::fromLatin1(xprop.readAllStandardOutput()));
    if (!m.hasMatch())
        return {};
    // QMargins takes left, top, right, bottom while the property lists left, right, top, bottom,
    // hence captures 1, 3, 2, 4: "= 1, 1, 22, 4" gives left 1, top 22, right 1, bottom 4.
    return QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                    m.captured(4).toInt());
}
