#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>

// Real input events on one X display through xdotool, as a person at that screen makes them.
// A call that fails or hangs is reported as a test failure with what xdotool said.
class XdoTool {
public:
    explicit XdoTool(QString display) : display_(std::move(display)) {}

    // The first mapped window with this title, waiting for it; empty when none came within `limit`.
    QString findWindow(const QString& title, std::chrono::milliseconds limit) const;
    // Where the window is on the screen and its size; an empty rectangle on failure.
    QRect geometry(const QString& window) const;
    // Moves the pointer to `at` in the window's coordinates and clicks the left button there.
    bool click(const QString& window, QPoint at) const;
    // Sends keys to the window, e.g. "ctrl+q". With `closes`, the keys close the window, so the
    // window may be gone before the last key is released.
    bool key(const QString& window, const QString& keys, bool closes = false) const;
    // Types `text` into the window's focused control, one key after another.
    bool type(const QString& window, const QString& text) const;
    // Moves and sizes the window to `area` of the screen.
    bool place(const QString& window, QRect area) const;

private:
    bool run(const QStringList& args, std::chrono::milliseconds limit, QByteArray* out,
             bool windowMayVanish = false) const;

    QString display_;
};
