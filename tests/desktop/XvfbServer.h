#pragma once

#include <QImage>
#include <QProcess>
#include <QString>

#include <chrono>

// A private X server (Xvfb) for one test, on a display number it picks itself; stopped with the
// object, whatever the test did.
class XvfbServer {
public:
    // The screen's size in pixels.
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer();

    // Starts the server and waits until it takes clients; the reason in `error` when it does not.
    bool start(std::chrono::milliseconds limit, QString* error);
    // ":N", for DISPLAY.
    QString display() const { return display_; }
    // The whole screen as X draws it now (xwd piped through xwdtopnm); null, with the reason, when
    // a tool is missing or fails.
    QImage grab(QString* error) const;

private:
    QProcess process_;
    QString display_;
};
