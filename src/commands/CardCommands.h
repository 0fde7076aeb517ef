#pragma once

#include "app/StatusMessage.h"
#include "commands/BlockTransfer.h"
#include "commands/CommandChannel.h"
#include "commands/CommandState.h"
#include "commands/FailureHints.h"
#include "commands/TimerService.h"
#include "link/CardReplyTarget.h"

#include <cstdint>

class CardCommandHost;
class CardLink;
class ProgramEncoder;
class ProgramList;
class UiText;
struct ScreenPara;

// The main window's conversation with the card: check time, search screen, send and initial.
// Runs on the main thread, driven by the user's commands, the card's replies and its timers.
class CardCommands : public CardReplyTarget, public TimerClient {
public:
    static constexpr std::uint8_t kCheckTime = 2;
    static constexpr std::uint8_t kSend = 8;
    static constexpr std::uint8_t kInitial = 10;
    static constexpr std::uint8_t kSearchScreen = 12;
    static constexpr int kFirstPacingMs = 10;
    static constexpr int kNewPagePacingMs = 150;
    static constexpr int kPacingMs = 40;
    static constexpr int kStreamPageSize = 4096;

    CardCommands(CardCommandHost& host, CardLink& link, TimerService& timers, const ScreenPara& screen,
                 const UiText& texts, const ProgramList& program, ProgramEncoder& encoder);

    // User commands.
    void checkTime();
    void searchScreen();
    void sendFromToolbar(); // needs a checked item
    void sendFromMenu();    // needs any item
    // Text items drawn from memory (texts given on a command line) have no files to check.
    void setTextsInMemory(bool inMemory) { textsInMemory_ = inMemory; }
    // The settings file that the causes of a failure name.
    void setSettingsPath(const QString& iniPath) { settingsPath_ = iniPath; }
    // While a command runs, another is refused with a message saying so; true then.
    bool refusedWhileRunning();
    void initial();
    void updateFirmware();
    // Ends the running command from outside (its window closes, an interrupt): the link is asked
    // to close, the toolbar comes back, and replies and timers still on their way are ignored.
    void stop();

    void cardReply(const CardReply& reply) override;
    // Block acknowledgements go straight to the running transfer, on the reader thread.
    bool takeOnReaderThread(const CardReply& reply) override;
    void timerFired(CommandTimer timer) override;

    const CommandState& state() const { return state_; }
    // What the last command found out on its way: why the card did not open, its handshake.
    const FailureFacts& failureFacts() const { return facts_; }
    bool isRunning() const { return state_.running; }

private:
    enum class Phase { Idle, AwaitHandshake, AwaitReply, Transfer, Pacing };

    void start(std::uint8_t command, StatusMessage startMessage);
    void startBroadcast();
    bool encode(std::uint8_t rgb, std::uint8_t height, std::uint16_t width);
    bool refusedForItemFiles();
    void followTransfer();
    void sendPacedBlock();
    void closeAndEnd(CommandStatus status);
    void end(CommandStatus status);
    void putInPane(StatusMessage message);
    void endBusy();

    CardCommandHost& host_;
    CardLink& link_;
    TimerService& timers_;
    const ScreenPara& screen_;
    const UiText& texts_;
    const ProgramList& program_;
    ProgramEncoder& encoder_;
    CommandState state_;
    CommandChannel channel_;
    BlockTransfer transfer_;
    Phase phase_ = Phase::Idle;
    bool textsInMemory_ = false;
    FailureFacts facts_;
    QString settingsPath_;
};
