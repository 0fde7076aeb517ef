#pragma once

#include "commands/CommandMachine.h"
#include "link/ParaBlock.h"

// The screen window's conversation with the card: read ("Get para") and write ("Send para") the
// card's screen parameters. Shares the one link with the editor's commands.
class ParameterExchange : public CommandMachine {
public:
    // Registers with `link`; the link, timers, screen and listener must outlive the exchange.
    ParameterExchange(CardSessionListener& listener, CardLink& link, TimerService& timers,
                      const ScreenPara& screen);
    ~ParameterExchange() override;

    void getPara();
    // Writes `para` (the window's lists as they stand; they wait until the exchange ends).
    void sendPara(const ParaBlock& para);

private:
    void start(CardJob job);
    CardFrame paraFrame(std::uint8_t address) const;
    void handshakeAnswered(const CardReply& reply) override;
    void answered(const CardReply& reply) override;
    void timeUp(CommandTimer) override {}

    ParaBlock para_{};
};
