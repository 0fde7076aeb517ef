#pragma once

#include "commands/CardSession.h"
#include "commands/CardSessionListener.h"

#include <QStringList>

#include <functional>

struct AppSettings;
class CommandToolBar;
class ProgramEncoder;
class ProgramList;
class ScreenParaDialog;
class StatusLine;
class UiText;

// The editor's card session: the Tool menu's and the toolbar's card commands, with what happens
// put into words on the status line. While a command runs the toolbar and the screen window wait.
class EditorCardSession : public CardSessionListener {
public:
    // None owned; all must outlive the session. `screenFound` takes a search's screen over.
    EditorCardSession(AppSettings& settings, const UiText& texts, const ProgramList& program,
                      ProgramEncoder& encoder, StatusLine& statusLine, CommandToolBar& toolBar,
                      std::function<void(const ParameterReply&)> screenFound);

    // The screen window the commands lock; may come later.
    void setScreenWindow(ScreenParaDialog* window) { screenWindow_ = window; }
    // The card the commands use (a CardDevice key; empty for the first found).
    void chooseCard(const QString& key) { session_.chooseCard(key); }

    void checkTime() { session_.checkTime(); }
    void searchScreen() { session_.searchScreen(); }
    void initial() { session_.initial(); }
    // The Tool menu's Send needs any item, the toolbar's a checked one. `commitPanel` first stores
    // the property panel into its item; false stops the send (the panel said why).
    void send(bool fromMenu, const std::function<bool()>& commitPanel);
    void updateFirmware();
    void stop() { session_.stop(); }

    bool isRunning() const { return session_.isRunning(); }
    const EditorCommandMachine& machine() const { return session_.editorMachine(); }

    // CardSessionListener
    void jobStarted(CardJob job) override;
    void jobRefused(CardJob job, CardRefusal why, const QString& detail) override;
    void transferStarted(int blocks) override;
    void transferProgress(int blocksDone) override;
    void screenFound(const ParameterReply& reply) override;
    void jobEnded(const CardOutcome& outcome) override;

private:
    void setControlsEnabled(bool enabled);

    AppSettings& settings_;
    const UiText& texts_;
    const ProgramList& program_;
    ProgramEncoder& encoder_;
    StatusLine& statusLine_;
    CommandToolBar& toolBar_;
    std::function<void(const ParameterReply&)> screenFound_;
    ScreenParaDialog* screenWindow_ = nullptr;
    QStringList unlitNames_; // checked items of the send in progress that light nothing
    // Last: it ends first, and no command outlives what it reports to.
    CardSession session_;
};
