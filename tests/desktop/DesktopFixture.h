#pragma once

#include "EditorProcess.h"
#include "WindowManager.h"
#include "XdoTool.h"
#include "XvfbServer.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

// One editor on a private X server per test: a portable folder holding a copy of dravik, its
// language files, an app.ini and a program with one text item; the card keeps its state and log
// in the test's folder. A test may ask for openbox on that server, as on a person's desktop.
class DesktopFixture : public ::testing::Test {
protected:
    // Toolbar buttons by their left edge in the client area, as the window lays them out.
    enum class Tool {
        Text = 0,
        Image = 64,
        Animation = 128,
        Time = 192,
        Delete = 264,
        CheckTime = 336,
        SearchScreen = 400,
        Send = 464
    };

    void SetUp() override;
    // True to run openbox on the server before the editor starts.
    virtual bool underWindowManager() const { return false; }
    // The whole screen of the private server.
    QRect screenRect() const;
    // The frame the window manager drew around the editor's window; empty without one.
    QMargins windowFrame() const;

    QString path(const QString& name) const { return folder_.filePath(name); }
    QString programFile() const { return path(QStringLiteral("user/Default.xml")); }
    QString cardState() const { return path(QStringLiteral("card.state")); }
    // The stream of the last program the card received completely.
    QString cardProgram() const { return cardState() + QStringLiteral(".program"); }
    QString cardLog() const { return path(QStringLiteral("card.log")); }

    // Starts dravik with the card variables given (DRAVIK_SIM_ left off), waits for its window
    // and finds where the client area begins; fails the test when the window never shows.
    void startEditor(const std::vector<std::pair<QString, QString>>& card = {});
    EditorProcess& editor() { return *editor_; }
    QString display() const;
    const XdoTool& input() const { return *input_; }
    // Where the editor's window is on the screen.
    QRect windowRect() const { return windowRect_; }

    void click(Tool tool);
    // Clicks at `at` in the client area, where the window lays its controls out.
    void clickClient(QPoint at);
    // Clicks at `at` in the window, as grabWindow() shows it.
    void clickWindow(QPoint at);
    // Types `text` with real key events into the control that has the keyboard.
    void type(const QString& text);
    // Presses keys, xdotool's way ("Tab", "ctrl+q"), in the control that has the keyboard.
    void press(const QString& keys);
    // Lines added to app.ini before the editor starts.
    void addSettings(const QByteArray& lines);
    // Runs the test's events until `condition` holds; false at the limit.
    static bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);
    // Closes the window with Ctrl+Q and waits for the program to end.
    void closeEditor();

    // The window as it is on the screen now; null, with a failure, when it cannot be grabbed.
    QImage grabWindow();
    // The part of the client area at `area` as it is on the screen now; null on failure.
    QImage grabClient(QRect area);
    // The same, also written to `name` in the tests' build folder for a person to look at.
    QImage screenshot(const QString& name);
    // Frames the card logged whose command code is `command`.
    QStringList loggedFrames(std::uint8_t command) const;
    // dravik's stderr and a summary of the card's frames, for failure messages.
    std::string seen();

    // Runs the build's dravikctl on this folder; its stdout bytes, or a failure.
    QByteArray dravikctl(const QStringList& args);
    static QByteArray readAll(const QString& file);

    static constexpr std::uint8_t kProgramBlock = 0x08;
    // The screen of app.ini, which the card reports too.
    static constexpr int kRows = 16;
    static constexpr int kColumns = 64;

private:
    QTemporaryDir folder_;
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<WindowManager> manager_; // stopped before the server
    std::unique_ptr<XdoTool> input_;
    std::unique_ptr<EditorProcess> editor_;
    QString window_;
    QRect windowRect_;
    int clientTop_ = -1; // the client area's top in window coordinates, below the menu bar
};
