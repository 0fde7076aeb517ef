#pragma once

#include "commands/CommandChannel.h"
#include "commands/CommandState.h"
#include "commands/FailureHints.h"
#include "commands/TimerService.h"
#include "link/CardReplyTarget.h"

#include <cstdint>

class CardLink;
class ParameterExchangeHost;
class UiText;
struct ScreenPara;

// The screen parameter panel's conversation with the card: read ("Get para") and write
// ("Send para") the card's screen parameters. Shares the one link with the main window.
class ParameterExchange : public CardReplyTarget, public TimerClient {
public:
    static constexpr std::uint8_t kGetPara = 4;
    static constexpr std::uint8_t kSendPara = 6;

    ParameterExchange(ParameterExchangeHost& host, CardLink& link, TimerService& timers,
                      const ScreenPara& screen, const UiText& texts);

    void getPara();
    void sendPara();
    // The settings file that the causes of a failure name.
    void setSettingsPath(const QString& iniPath) { settingsPath_ = iniPath; }
    // Ends the running exchange from outside (the panel closes, an interrupt): the link is asked
    // to close, the controls come back, and replies and timers still on their way are ignored.
    void stop();

    void cardReply(const CardReply& reply) override;
    void timerFired(CommandTimer timer) override;

    const CommandState& state() const { return state_; }
    // What the last exchange found out on its way: why the card did not open, its handshake.
    const FailureFacts& failureFacts() const { return facts_; }
    bool isRunning() const { return state_.running; }

private:
    enum class Phase { Idle, AwaitHandshake, AwaitReply };

    void start(std::uint8_t command, StatusMessage startMessage);
    CardFrame paraFrame(std::uint8_t address) const;
    void closeAndEnd(CommandStatus status);
    void end(CommandStatus status);

    ParameterExchangeHost& host_;
    CardLink& link_;
    TimerService& timers_;
    const ScreenPara& screen_;
    const UiText& texts_;
    CommandState state_;
    CommandChannel channel_;
    Phase phase_ = Phase::Idle;
    FailureFacts facts_;
    QString settingsPath_;
};
