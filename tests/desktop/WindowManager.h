#pragma once

#include <QMargins>
#include <QProcess>
#include <QString>

#include <chrono>

// openbox on a private X server, as a person's desktop has a window manager: it frames, places
// and focuses the windows. Stopped with the object.
class WindowManager {
public:
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();

    static bool installed();
    // Starts openbox on `display`, keeping its files in `home`, and waits until it manages
    // windows; the reason in `error` when it does not.
    bool start(const QString& display, const QString& home, std::chrono::milliseconds limit, QString* error);
    // The frame openbox draws around `window` (title bar and borders); empty when it drew none.
    static QMargins frameOf(const QString& display, const QString& window);

private:
    static QByteArray rootProperty(const QString& display, const QString& property);

    QProcess process_;
};
