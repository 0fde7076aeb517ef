#pragma once

#include "commands/EditorCommandMachine.h"
#include "commands/ParameterExchange.h"

#include <QString>

#include <memory>

class CardLink;
class CardSessionListener;
class HidLink;
class QtTimerService;
class TimerService;

// One conversation partner with the card, for whoever shows it: the editor, the screen window
// and dravikctl each make one. It holds the link (the process's one USB link, shared by every
// session, so while one of them uses the card the others find it busy), the timers and the
// command machines, and tells its listener what happens in facts, never in words.
class CardSession {
public:
    // The link and timers the machines run on instead of the real ones, for tests; none owned,
    // and they must outlive the session.
    struct Parts {
        CardLink* link = nullptr;
        TimerService* editorTimers = nullptr;
        TimerService* exchangeTimers = nullptr;
    };

    // On the process's USB link and the main thread's Qt timers. `screen` (the settings' screen
    // set-up and host address) and `listener` must outlive the session.
    CardSession(CardSessionListener& listener, const ScreenPara& screen);
    CardSession(CardSessionListener& listener, const ScreenPara& screen, const Parts& parts);
    // Stops a running job without a word to the listener, which may be going away too; replies
    // still on their way are dropped.
    ~CardSession();
    CardSession(const CardSession&) = delete;
    CardSession& operator=(const CardSession&) = delete;

    // The card opens use (a CardDevice key; empty for the first on the bus). It is the process's
    // choice: every session's link is the same one. Nothing happens on a test's link.
    void chooseCard(const QString& key);

    // The editor's jobs.
    void checkTime() { editor_->checkTime(); }
    void searchScreen() { editor_->searchScreen(); }
    void initial() { editor_->initial(); }
    void send(const ProgramList& program, ProgramEncoder& encoder, EditorCommandMachine::SendFrom from,
              bool textsInMemory = false) {
        editor_->send(program, encoder, from, textsInMemory);
    }
    // The screen window's jobs.
    void getPara() { exchange_->getPara(); }
    void sendPara(const ParaBlock& para) { exchange_->sendPara(para); }
    // Ends whichever job runs, as its window closes.
    void stop();

    bool isRunning() const { return editor_->isRunning() || exchange_->isRunning(); }
    const EditorCommandMachine& editorMachine() const { return *editor_; }
    const ParameterExchange& exchange() const { return *exchange_; }

private:
    void build(CardSessionListener& listener, const ScreenPara& screen, const Parts& parts);

    std::shared_ptr<HidLink> hidLink_; // with the real link
    std::unique_ptr<QtTimerService> editorTimers_;
    std::unique_ptr<QtTimerService> exchangeTimers_;
    // The machines go first, ending their registrations with the link.
    std::unique_ptr<EditorCommandMachine> editor_;
    std::unique_ptr<ParameterExchange> exchange_;
};
